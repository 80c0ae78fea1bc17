#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "community/AppNotification.h"
#include "community/AuthorSummary.h"
#include "community/BookLink.h"
#include "community/BuddySprint.h"
#include "community/CommunityChallenge.h"
#include "community/CommunityDuo.h"
#include "community/CommunityPublicProfile.h"
#include "community/GlobalGoal.h"
#include "community/GoogleDocsDocument.h"
#include "community/MyCommunityProfile.h"
#include "community/Post.h"
#include "community/PostComment.h"
#include "community/ProfileAnalytics.h"
#include "community/ProfileEnvelope.h"
#include "community/RemoteLeaderboard.h"
#include "model/Json.h"
#include "model/LexmoorError.h"

// Mutated replies (keys dropped, values nulled, retyped or wrapped, text cut or garbled) must
// each give a record or the one decode error: never a crash, another exception or undefined
// behaviour (the sanitizer builds run this too).
namespace lexmoor {
namespace {

struct Target {
    const char* name;
    const char* reply;
    std::function<void(std::string_view)> decode;
};

// Decodes and runs every conversion, so the records' derived values are exercised as well.
template <class T, class Convert>
std::function<void(std::string_view)> decoder(Convert convert) {
    return [convert](std::string_view body) { convert(wire::decodeReply<T>(body)); };
}

std::vector<Target> targets() {
    return {
        {"own profile",
         R"({"profile": {"username": "ann", "display_name": "Ann", "pen_name": "P", "bio": "B",
             "avatar_url": "https://a.example/a.png",
             "links": [{"id": "L1", "label": "Site", "url": "https://a.example", "kind": "website"}],
             "profile_visibility": "public", "stats_visibility": "followers",
             "leaderboard_visibility": "global", "allow_following": true,
             "analytics_enabled": false, "og_image_url": "/og.png",
             "identity": {"title": "T", "archetype": "a", "time_of_day": "night", "symbol": "s",
                          "dna_name": "D", "seed": 18446744073709551615}}})",
         decoder<ProfileEnvelope<OwnProfileDTO>>([](const auto& r) {
             const auto profile = r.profile.model();
             (void)profile.onPublicLeaderboard();
             for (const auto& link : profile.links) {
                 (void)link.systemImage();
                 (void)link.id();
             }
         })},
        {"public profile",
         R"({"profile": {"username": "ann", "display_name": "Ann", "followers": 3,
             "following": 1, "viewer_following": true, "cheers": 2, "viewer_cheered": false,
             "links": [{"label": "L", "url": "u", "kind": "book"}],
             "recent": {"days": 7, "series": [{"date": "d", "value": -1}],
                        "week_net_words": 1, "month_net_words": 2, "active_days": 3},
             "identity": {"time_of_day": "dawn", "seed": 5}}})",
         decoder<ProfileEnvelope<PublicProfileDTO>>(
             [](const auto& r) { (void)r.profile.model().id(); })},
        {"following", R"({"following": [{"username": "a"}, {}, {"username": null}]})",
         decoder<FollowingResponseDTO>([](const auto& r) { (void)r.usernames(); })},
        {"analytics",
         R"({"enabled": true, "total_views": 9, "views_last30": 3,
             "top_links": [{"label": "A", "clicks": 2}]})",
         decoder<ProfileAnalyticsDTO>([](const auto& r) { (void)r.model(); })},
        {"posts",
         R"({"posts": [{"id": "p", "title": "T", "author": {"username": "a", "pen_name": "P"},
             "word_count": 10, "likes": 1, "comments": 2, "views": 3, "viewer_liked": true,
             "viewer_can_edit": false, "created_at": "c", "excerpt": "e", "html": "<p>h</p>",
             "markdown": "m"}]})",
         decoder<PostsResponseDTO>([](const auto& r) {
             for (const auto& post : r.posts) {
                 (void)post.model().author.name();
             }
         })},
        {"comments",
         R"({"comments": [{"id": "c", "author": {"display_name": "A"}, "body": "b",
             "created_at": "t"}]})",
         decoder<CommentsResponseDTO>([](const auto& r) {
             for (const auto& comment : r.comments) {
                 (void)comment.model();
             }
         })},
        {"like", R"({"liked": true, "likes": 4})", decoder<LikeResponseDTO>([](const auto&) {})},
        {"global goal",
         R"({"total_words": 900, "current_milestone": 1000, "previous_milestone": 500,
             "user_words": 30, "user_share_percent": 3.3, "progress": 0.9})",
         decoder<GlobalGoal>([](const auto& r) { (void)r.wordsStillNeeded(); })},
        {"notifications",
         R"({"unread": 1, "notifications": [{"id": "n", "kind": "cheer", "message": "m",
             "url": "https://a.example", "read": false, "created_at": "c",
             "actor": {"username": "a", "display_name": "A"}}]})",
         decoder<NotificationsResponseDTO>([](const auto& r) {
             for (const auto& notification : r.notifications) {
                 (void)notification.model().systemImage();
             }
         })},
        {"authors",
         R"({"authors": [{"username": "a", "display_name": "A", "pen_name": "P",
             "avatar_url": "u", "title": "t"}]})",
         decoder<AuthorsResponseDTO>([](const auto& r) {
             for (const auto& author : r.authors) {
                 (void)author.model().name();
             }
         })},
        {"books",
         R"({"books": [{"id": "b", "title": "T", "author": "A", "isbn": "I", "url": "u",
             "cover_url": "/c.jpg"}]})",
         decoder<BooksResponseDTO>([](const auto& r) {
             for (const auto& book : r.books) {
                 (void)book.model();
             }
         })},
        {"sprints",
         R"({"completed_count": 2, "sprints": [{"id": "s", "role": "guest",
             "buddy_username": "b", "buddy_display_name": "B",
             "starts_at": "2025-03-01T18:30:00.250+05:30", "duration_seconds": 1500,
             "status": "accepted", "your_completed": false, "their_completed": true}]})",
         decoder<BuddySprintsResponseDTO>([](const auto& r) {
             for (const auto& sprint : r.models()) {
                 (void)sprint.buddyName();
                 (void)sprint.isIncomingInvite();
             }
         })},
        {"challenges",
         R"({"challenges": [{"id": "c", "title": "T", "description": "D", "target": 1000,
             "participant_count": 3, "joined": true, "your_value": 250,
             "board": [{"rank": 1, "username": "a", "display_name": "A",
                        "writer_title": "W", "value": 250}]}]})",
         decoder<ChallengesResponseDTO>([](const auto& r) {
             for (const auto& dto : r.challenges) {
                 const auto challenge = dto.model();
                 (void)challenge.progress();
                 (void)challenge.isComplete();
                 for (const auto& row : challenge.board) {
                     (void)row.id();
                 }
             }
         })},
        {"leaderboard",
         R"({"next_cursor": "n", "entries": [{"rank": 1, "username": "a", "display_name": "A",
             "avatar_url": "u", "writer_title": "t", "dna_name": "d", "value": 9}]})",
         decoder<LeaderboardResponseDTO>([](const auto& r) {
             for (const auto& entry :
                  RemoteLeaderboard::make(CommunityBoard::wordsWeek, r, std::nullopt).entries) {
                 (void)entry.id();
             }
         })},
        {"standing", R"({"value": 5, "rank": 2, "eligible": true})",
         decoder<LeaderboardStandingDTO>([](const auto&) {})},
        {"duos",
         R"({"duos": [{"id": "d", "role": "partner", "status": "active", "target": 15000,
             "partner_username": "p", "partner_display_name": "P",
             "partner_writer_title": "t", "your_week_words": 4000,
             "partner_week_words": 3500}]})",
         decoder<DuosResponseDTO>([](const auto& r) {
             for (const auto& dto : r.duos) {
                 const auto duo = dto.model();
                 (void)duo.progress();
                 (void)duo.partnerName();
             }
         })},
        {"google docs",
         R"({"documents": [{"id": "r", "document_id": "g", "name": "n", "word_count": 5,
             "focused": true, "focused_word_count": 2,
             "focused_started_at": "2025-03-01T18:30:00Z", "reported_at": "t"}]})",
         decoder<GoogleDocsDocumentsResponseDTO>([](const auto& r) {
             for (const auto& document : r.documents) {
                 (void)document.model().sessionBaseline(Date(1740853800.0));
             }
         })},
    };
}

class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::string mutate(const std::string& reply) {
        json::Value value = json::parse(reply);
        const int rounds = pick(1, 3);
        for (int i = 0; i < rounds; ++i) {
            mutateOnce(value);
        }
        std::string text = json::dump(value);
        if (pick(0, 9) == 0) {
            garble(text);
        }
        return text;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // Every value in the tree, the root included.
    static void collect(json::Value& value, std::vector<json::Value*>& nodes) {
        nodes.push_back(&value);
        if (value.is_object() || value.is_array()) {
            for (auto& child : value) {
                collect(child, nodes);
            }
        }
    }

    json::Value replacement() {
        switch (pick(0, 11)) {
            case 0:
                return nullptr;
            case 1:
                return "text";
            case 2:
                return 1.5;
            case 3:
                return true;
            case 4:
                return json::Value::array();
            case 5:
                return json::Value::object();
            case 6:
                return std::numeric_limits<std::int64_t>::max();
            case 7:
                return std::numeric_limits<std::int64_t>::min();
            case 8:
                return std::numeric_limits<std::uint64_t>::max();
            case 9:
                return 1e300;
            case 10:
                return "2025-02-30T25:61:61.9999999999+99:99";
            default:
                return -0.0;
        }
    }

    void mutateOnce(json::Value& root) {
        std::vector<json::Value*> nodes;
        collect(root, nodes);
        json::Value& node = *nodes[static_cast<std::size_t>(pick(0, int(nodes.size()) - 1))];
        switch (pick(0, 4)) {
            case 0:  // drop one key or element
                if (node.is_object() && !node.empty()) {
                    auto it = node.begin();
                    std::advance(it, pick(0, int(node.size()) - 1));
                    node.erase(it.key());
                } else if (node.is_array() && !node.empty()) {
                    node.erase(static_cast<std::size_t>(pick(0, int(node.size()) - 1)));
                }
                break;
            case 1:
                node = nullptr;
                break;
            case 2:
                node = replacement();
                break;
            case 3: {  // wrap
                json::Value inner = std::move(node);
                node = pick(0, 1) == 0 ? json::Value::array({std::move(inner)})
                                       : json::Value{{"value", std::move(inner)}};
                break;
            }
            default:  // duplicate an element or add a key that converts like another
                if (node.is_array() && !node.empty()) {
                    node.push_back(node[0]);
                } else if (node.is_object()) {
                    node["display_name_"] = replacement();
                    node["DISPLAY_NAME"] = replacement();
                }
                break;
        }
    }

    void garble(std::string& text) {
        if (text.empty()) {
            return;
        }
        const auto at = static_cast<std::size_t>(pick(0, int(text.size()) - 1));
        if (pick(0, 1) == 0) {
            text.resize(at);
        } else {
            text[at] = static_cast<char>(pick(0, 255));
        }
    }

    std::mt19937_64 random_;
};

TEST(WireFuzz, MutatedRepliesGiveARecordOrTheDecodeError) {
    for (const auto& target : targets()) {
        SCOPED_TRACE(target.name);
        ASSERT_NO_THROW(target.decode(target.reply)) << "the unmutated reply must decode";
        Mutator mutator(0x5eed0000u + std::hash<std::string_view>{}(target.name));
        int decoded = 0;
        int refused = 0;
        for (int i = 0; i < 400; ++i) {
            const std::string body = mutator.mutate(target.reply);
            try {
                target.decode(body);
                ++decoded;
            } catch (const LexmoorError& error) {
                ASSERT_EQ(error.errorCase(), LexmoorError::Case::invalidData) << body;
                ++refused;
            } catch (const std::exception& error) {
                FAIL() << "unexpected exception " << error.what() << " for " << body;
            }
        }
        // Both outcomes occur, so the mutations neither break everything nor nothing.
        EXPECT_GT(decoded, 0);
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
}  // namespace lexmoor
