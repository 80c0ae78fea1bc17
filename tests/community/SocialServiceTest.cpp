#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "community/JSONFileSocialBackend.h"
#include "community/SampleCommunity.h"
#include "community/SocialService.h"
#include "fakes/CapturingLogSink.h"
#include "fakes/FakeSocialBackend.h"
#include "model/CalendarTestSupport.h"
#include "model/LexmoorError.h"
#include "statistics/StatisticsService.h"
#include "store/AppPaths.h"
#include "store/DailyAggregateRepository.h"
#include "store/SettingsRepository.h"
#include "store/StoreFixture.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::calendarIn;
using testing::utc;

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> idsOf(const std::vector<LeaderboardEntry>& entries) {
    std::vector<std::string> ids;
    for (const auto& entry : entries) {
        ids.push_back(entry.profile.id);
    }
    return ids;
}

std::vector<fs::path> setAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().native().starts_with("community.json.unreadable-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A migrated in-memory store with its statistics, a settable clock and the community file in
// a temporary folder.
class SocialServiceTest : public ::testing::Test {
  protected:
    std::shared_ptr<Database> database = makeMigratedDatabase();
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16, 30, 15));
    CalendarContext calendar = calendarIn("UTC");
    std::shared_ptr<StatisticsService> statistics =
        std::make_shared<StatisticsService>(database, clock, calendar);
    testing::TemporaryFolder folder;
    fs::path url = folder / "community.json";
    std::shared_ptr<JSONFileSocialBackend> backend =
        std::make_shared<JSONFileSocialBackend>(url, clock);
    SocialService service{database, statistics, backend, clock};

    void showSamples(bool shown) {
        UserSettings settings = UserSettings::defaultSettings();
        settings.showSampleCommunity = shown;
        SettingsRepository(database).save(settings);
    }

    // One day of writing, the day before the clock's.
    void wrote(std::int64_t netWords, double activeSeconds = 3600) {
        const Date day = calendar.startOfDay(clock->now() - 86400);
        DailyAggregateRepository(database).upsert(DailyAggregate{
            .dayKey = calendar.dayKey(day),
            .date = day,
            .wordsAdded = netWords,
            .wordsRemoved = 0,
            .netWords = netWords,
            .activeSeconds = activeSeconds,
            .focusSeconds = activeSeconds,
            .sessionCount = 1,
            .projectCount = 0,
        });
    }
};

TEST_F(SocialServiceTest, SamplesOnlyBoards) {
    EXPECT_TRUE(service.leaderboard(LeaderboardKind::allTimeWords).empty());

    showSamples(true);
    const auto words = service.leaderboard(LeaderboardKind::allTimeWords);
    EXPECT_EQ(idsOf(words),
              (std::vector<std::string>{"sample-3", "sample-1", "sample-2", "sample-4"}));
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].rank, static_cast<std::int64_t>(i) + 1);
    }

    const auto time = service.leaderboard(LeaderboardKind::activeTime);
    ASSERT_EQ(idsOf(time), idsOf(words));
    std::vector<std::string> texts;
    for (const auto& entry : time) {
        texts.push_back(leaderboardkind::formatted(LeaderboardKind::activeTime, entry.value));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"1204h", "512h", "388h", "150h"}));
    EXPECT_FALSE(fs::exists(url));  // reading writes nothing

    const auto boards = service.allLeaderboards();
    ASSERT_EQ(boards.size(), 6u);
    EXPECT_EQ(boards[0].first, LeaderboardKind::wordsThisWeek);
    EXPECT_EQ(boards[5].first, LeaderboardKind::longestStreak);
    EXPECT_EQ(boards[2].second, words);
}

TEST_F(SocialServiceTest, PublishedUserRanksBeforeTheSampleWithEqualWords) {
    showSamples(true);
    wrote(412300, 5400.5);
    const PublicIdentity identity{.title = "The Night Owl", .seed = 42};
    service.publishSelf("Quill", identity);

    const auto board = service.leaderboard(LeaderboardKind::allTimeWords);
    EXPECT_EQ(idsOf(board), (std::vector<std::string>{"sample-3", "local-user", "sample-1",
                                                      "sample-2", "sample-4"}));
    EXPECT_EQ(board[1].rank, 2);
    EXPECT_EQ(board[2].rank, 3);

    const auto self = service.profile("local-user");
    ASSERT_TRUE(self.has_value());
    EXPECT_EQ(self->displayName, "Quill");
    EXPECT_TRUE(self->isCurrentUser);
    EXPECT_FALSE(self->isSample);
    EXPECT_EQ(self->identity, identity);
    EXPECT_EQ(self->stats.allTimeWords, 412300);
    EXPECT_EQ(self->stats.activeSeconds, 5400.5);
    EXPECT_EQ(self->stats.writingDays, 1);
    EXPECT_EQ(self->stats.updatedAt, utc(2024, 6, 7, 16, 30, 15));
    // Samples are never stored.
    EXPECT_EQ(backend->load().profiles.size(), 1u);
}

// The published figures are the statistics service's own: streaks as streakStatistics()
// gives them, words of the week and month holding the clock's moment.
TEST_F(SocialServiceTest, PublicStatsEqualTheStatisticsOfThatMoment) {
    struct Case {
        const char* name;
        Date now;
        std::vector<int> daysBack;  // days with writing, counted back from the clock's day
    };
    const std::vector<Case> cases{
        {"nothing written", utc(2024, 6, 7, 16), {}},
        {"a run up to yesterday", utc(2024, 6, 7, 16), {1, 2, 3, 5, 6}},
        {"a run through today", utc(2024, 6, 7, 16), {0, 1, 2, 9, 10, 11, 12}},
        {"a broken run over a month start", utc(2024, 7, 2, 0, 30), {3, 4, 5, 6, 7, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database->execute("DELETE FROM daily_aggregates;");
        clock->set(c.now);
        for (const int back : c.daysBack) {
            const Date day = calendar.startOfDay(c.now - 86400.0 * back);
            DailyAggregateRepository(database).upsert(DailyAggregate{
                .dayKey = calendar.dayKey(day),
                .date = day,
                .wordsAdded = 700 + back,
                .wordsRemoved = back,
                .netWords = 700,
                .activeSeconds = 1800,
                .focusSeconds = 1800,
                .sessionCount = 1,
                .projectCount = 0,
            });
        }
        const PublicStats stats = service.currentPublicStats();
        const StreakStatistics streaks = statistics->streakStatistics();
        const LifetimeStatistics lifetime = statistics->lifetimeStatistics();
        EXPECT_EQ(stats.currentStreak, streaks.currentStreak);
        EXPECT_EQ(stats.longestStreak, streaks.longestStreak);
        EXPECT_EQ(stats.wordsThisWeek, statistics->weeklyStatistics(c.now).netWords);
        EXPECT_EQ(stats.wordsThisMonth, statistics->monthlyStatistics(c.now).netWords);
        EXPECT_EQ(stats.allTimeWords, lifetime.lifetimeNetWords);
        EXPECT_EQ(stats.writingDays, lifetime.writingDays);
        EXPECT_EQ(stats.updatedAt, c.now);
        if (!c.daysBack.empty()) {
            EXPECT_GT(stats.longestStreak, 0);
        }
    }
}

TEST_F(SocialServiceTest, RepublishingReplacesTheOwnProfileAtTheEnd) {
    CommunityData stored = CommunityData::empty(clock->now());
    stored.profiles.push_back(SampleCommunity::profiles(clock->now())[0]);
    stored.profiles.back().id = "friend";
    stored.profiles.back().isSample = false;
    backend->save(stored);

    service.publishSelf("First", std::nullopt);
    service.publishSelf("Second", std::nullopt);
    wrote(10);
    service.publishSelf("Third", std::nullopt);

    const CommunityData data = backend->load();
    ASSERT_EQ(data.profiles.size(), 2u);
    EXPECT_EQ(data.profiles[0].id, "friend");
    EXPECT_EQ(data.profiles[1].displayName, "Third");
    EXPECT_FALSE(data.profiles[1].identity.has_value());

    service.removeSelf();
    EXPECT_EQ(service.profiles().size(), 1u);
    EXPECT_EQ(service.comparison(data.profiles[0]), std::vector<WriterComparison>{});
}

TEST_F(SocialServiceTest, StoredProfileHidesTheSampleWithItsId) {
    showSamples(true);
    CommunityData stored = CommunityData::empty(clock->now());
    CommunityProfile mine = SampleCommunity::profiles(clock->now())[1];
    mine.displayName = "Mine";
    mine.isSample = false;
    stored.profiles.push_back(mine);
    backend->save(stored);

    const auto profiles = service.profiles();
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profiles[0].displayName, "Mine");
    EXPECT_EQ(std::count_if(profiles.begin(), profiles.end(),
                            [](const auto& p) { return p.id == "sample-2"; }),
              1);
    EXPECT_EQ(profiles[1].id, "sample-1");
}

TEST_F(SocialServiceTest, Following) {
    showSamples(true);
    service.follow("sample-2");
    service.follow("sample-2");
    service.follow("sample-4");
    EXPECT_EQ(backend->load().followedProfileIDs,
              (std::vector<std::string>{"sample-2", "sample-4"}));
    EXPECT_TRUE(service.isFollowing("sample-2"));
    EXPECT_FALSE(service.isFollowing("sample-1"));

    const auto followed = service.followedProfiles();
    ASSERT_EQ(followed.size(), 2u);
    EXPECT_EQ(followed[0].id, "sample-2");

    // A hidden sample stays followed but is not listed.
    showSamples(false);
    EXPECT_TRUE(service.followedProfiles().empty());
    EXPECT_TRUE(service.isFollowing("sample-4"));

    // Unfollowing something not followed still saves, with a new time.
    clock->advance(90);
    service.unfollow("nobody");
    EXPECT_EQ(backend->load().updatedAt, utc(2024, 6, 7, 16, 31, 45));
    service.unfollow("sample-2");
    EXPECT_EQ(backend->load().followedProfileIDs, std::vector<std::string>{"sample-4"});
}

TEST_F(SocialServiceTest, RemoveSelfWithoutAFileCreatesAnEmptyOne) {
    service.removeSelf();
    ASSERT_TRUE(fs::exists(url));
    const CommunityData data = backend->load();
    EXPECT_TRUE(data.profiles.empty());
    EXPECT_EQ(data.updatedAt, utc(2024, 6, 7, 16, 30, 15));
}

TEST_F(SocialServiceTest, ComparisonRowsComeFromTheStoredProfiles) {
    showSamples(true);
    const CommunityProfile sample = SampleCommunity::profiles(clock->now())[0];
    EXPECT_TRUE(service.comparison(sample).empty());

    wrote(1234, 7200);
    service.publishSelf("You", std::nullopt);
    const auto rows = service.comparison(sample);
    ASSERT_EQ(rows.size(), 8u);
    const char* labels[] = {"Words this week", "Words this month", "All-time words",
                            "Active time",     "Sessions",         "Writing days",
                            "Current streak",  "Longest streak"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].label, labels[i]);
        EXPECT_EQ(rows[i].isTime, i == 3);
    }
    EXPECT_EQ(rows[2].you, 1234);
    EXPECT_EQ(rows[2].them, 412300);
    EXPECT_EQ(rows[3].formattedYou(), "2h");
    EXPECT_EQ(rows[3].formattedThem(), "512h");

    // Against the user's own profile every delta is "+0".
    for (const auto& row : service.comparison(*service.profile("local-user"))) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.formattedDelta(), row.isTime ? "+0s" : "+0");
    }

    // The user's side is the profile as published, not the figures of now.
    wrote(5000);
    EXPECT_EQ(service.comparison(sample)[2].you, 1234);
}

TEST(LeaderboardKindText, NumbersAndStreaks) {
    const GroupedNumberFormatter english("en_US.UTF-8");
    const GroupedNumberFormatter german("de_DE.UTF-8");
    struct Case {
        LeaderboardKind kind;
        double value;
        const GroupedNumberFormatter* numbers;
        const char* expected;
    };
    const Case cases[] = {
        {LeaderboardKind::currentStreak, 1, &english, "1 day"},
        {LeaderboardKind::currentStreak, 1234, &english, "1234 days"},
        {LeaderboardKind::longestStreak, 2.5, &english, "3 days"},
        {LeaderboardKind::longestStreak, std::nan(""), &english, "0 days"},
        {LeaderboardKind::wordsThisWeek, 1234, &english, "1,234"},
        {LeaderboardKind::wordsThisWeek, 12345, &german, "12.345"},
        {LeaderboardKind::allTimeWords, -2.5, &english, "-3"},
        {LeaderboardKind::wordsThisMonth, 1e300, &english, "9,223,372,036,854,775,807"},
        {LeaderboardKind::activeTime, 3660, &german, "1h 1m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(leaderboardkind::formatted(c.kind, c.value, *c.numbers), c.expected);
    }
    EXPECT_EQ(leaderboardkind::title(LeaderboardKind::allTimeWords), "All-time words");
    EXPECT_EQ(rawValue(LeaderboardKind::activeTime), "activeTime");
    EXPECT_TRUE(leaderboardkind::isTime(LeaderboardKind::activeTime));
    EXPECT_FALSE(leaderboardkind::isTime(LeaderboardKind::currentStreak));

    // The comparison row of the same streak groups its digits and has no " days".
    const WriterComparison streak{.label = "Current streak", .you = 1234, .them = 0};
    EXPECT_EQ(streak.formattedYou(english), "1,234");
}

TEST(WriterComparisonText, Deltas) {
    const GroupedNumberFormatter english("en_US.UTF-8");
    struct Case {
        double you;
        double them;
        bool isTime;
        const char* expected;
    };
    const Case cases[] = {
        {1000, 1500, false,
         "\u2212"
         "500"},
        {1500, 1500, false, "+0"},
        {12000, 500, false, "+11,500"},
        {3600, 7260, true,
         "\u2212"
         "1h 1m"},
        {std::nan(""), 5, false, "+0"},
        {std::numeric_limits<double>::infinity(), 0, false, "+9,223,372,036,854,775,807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const WriterComparison row{.label = "x", .you = c.you, .them = c.them, .isTime = c.isTime};
        EXPECT_EQ(row.formattedDelta(english), c.expected);
    }
}

// A file that holds profiles is never replaced by an empty document because it could not be
// read.
TEST_F(SocialServiceTest, CorruptFileIsSetAsideBeforePublishing) {
    fakes::CapturingLogSink::Scope logs;
    const std::string corrupt = "{\"profiles\": [ {\"id\": \"friend\", \"displ";
    writeText(url, corrupt);

    EXPECT_TRUE(service.profiles().empty());
    EXPECT_TRUE(service.profiles().empty());
    EXPECT_EQ(readText(url), corrupt);            // reading changes nothing
    ASSERT_EQ(logs.sink().entries().size(), 1u);  // logged once
    EXPECT_EQ(logs.sink().entries()[0].category, "app");
    EXPECT_EQ(logs.sink().entries()[0].message.find("displ"), std::string::npos);

    service.publishSelf("You", std::nullopt);
    const auto aside = setAsideFiles(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].filename(), "community.json.unreadable-20240607T163015Z");
    EXPECT_EQ(readText(aside[0]), corrupt);
    EXPECT_EQ(backend->load().profiles.size(), 1u);

    // A second corrupt file in the same second never replaces the first one kept aside.
    writeText(url, "garbage");
    service.follow("friend");
    const auto both = setAsideFiles(folder.path());
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(readText(both[0]), corrupt);
    EXPECT_EQ(readText(both[1]), "garbage");
    EXPECT_EQ(backend->load().followedProfileIDs, std::vector<std::string>{"friend"});
}

// Files that read as no document however they went wrong: each shows no profiles, stays as
// it is until a change, and is then kept beside under its own name before the new file.
TEST_F(SocialServiceTest, MalformedFilesAreKeptAsideBeforeAChange) {
    using namespace std::string_literals;
    const std::string valid = R"({"followedProfileIDs": [], "profiles": [], "schemaVersion": 1, )"
                              R"("updatedAt": "2024-03-09T00:00:00Z"})";
    writeText(url, valid);
    ASSERT_NO_THROW(backend->load());
    const auto with = [&valid](std::string_view from, std::string_view to) {
        std::string text = valid;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"nested past the limit",
         with("[]", "[" + std::string(256, '[') + std::string(256, ']') + "]")},
        {"nested 100000 deep",
         with("\"profiles\"",
              "\"x\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"profiles\"")},
        {"NUL before more text", valid + "\0{\"profiles\": []}"s},
        {"year 0000", with("2024-03-09", "0000-03-09")},
        {"schema version rounded into a whole number", with(": 1,", ": 1.0000000000000001,")},
        {"schema version rounded to zero", with(": 1,", ": 1e-400,")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(url, c.text);
        EXPECT_THROW(backend->load(), LexmoorError);
        EXPECT_TRUE(service.profiles().empty());
        EXPECT_EQ(readText(url), c.text);

        service.follow("friend");
        const auto aside = setAsideFiles(folder.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), c.text);
        EXPECT_EQ(backend->load().followedProfileIDs, std::vector<std::string>{"friend"});
        fs::remove(aside[0]);
    }
}

TEST_F(SocialServiceTest, UnreadableFileStopsEveryChange) {
    fs::create_directory(url);
    writeText(url / "inside", "kept");
    EXPECT_TRUE(service.profiles().empty());

    EXPECT_ANY_THROW(service.follow("sample-1"));
    EXPECT_ANY_THROW(service.unfollow("sample-1"));
    EXPECT_ANY_THROW(service.publishSelf("You", std::nullopt));
    EXPECT_ANY_THROW(service.removeSelf());

    EXPECT_TRUE(fs::is_directory(url));
    EXPECT_EQ(readText(url / "inside"), "kept");
    EXPECT_TRUE(setAsideFiles(folder.path()).empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(SocialServiceTest, EmptyFilesAreReplacedWithoutSettingAside) {
    for (const char* text : {"", "{}", " { }\n"}) {
        SCOPED_TRACE(text);
        writeText(url, text);
        fakes::CapturingLogSink::Scope logs;
        service.publishSelf("You", std::nullopt);
        EXPECT_EQ(backend->load().profiles.size(), 1u);
        EXPECT_TRUE(setAsideFiles(folder.path()).empty());
        EXPECT_TRUE(logs.sink().entries().empty());
    }
}

TEST(SocialServiceBackend, UndecodableDocumentWithoutAFileIsNotReplaced) {
    auto database = makeMigratedDatabase();
    auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 7));
    auto statistics = std::make_shared<StatisticsService>(database, clock, calendarIn("UTC"));
    auto backend = std::make_shared<fakes::FakeSocialBackend>();
    SocialService service(database, statistics, backend, clock);

    backend->loadError =
        std::make_exception_ptr(LexmoorError::invalidData("$.profiles: expected an array"));
    EXPECT_THROW(service.publishSelf("You", std::nullopt), LexmoorError);
    backend->loadError = std::make_exception_ptr(
        std::system_error(std::make_error_code(std::errc::io_error), "read failed"));
    EXPECT_THROW(service.follow("x"), std::system_error);
    EXPECT_EQ(backend->saves, 0);
}

// A document that can't be read shows as the empty one, stamped by the service's clock when
// the service was made: one value for every such read, and never the system's time.
TEST(SocialServiceBackend, AnUnreadableDocumentReadsAsTheEmptyOneOfTheServicesClock) {
    auto database = makeMigratedDatabase();
    auto clock = std::make_shared<MutableDateProvider>(utc(2031, 3, 4));
    auto statistics = std::make_shared<StatisticsService>(database, clock, calendarIn("UTC"));
    auto backend = std::make_shared<fakes::FakeSocialBackend>();
    SocialService service(database, statistics, backend, clock);

    backend->loadError = std::make_exception_ptr(
        std::system_error(std::make_error_code(std::errc::io_error), "read failed"));
    clock->advance(86'400);
    EXPECT_EQ(service.loadCommunity(), CommunityData::empty(utc(2031, 3, 4)));
    backend->loadError =
        std::make_exception_ptr(LexmoorError::invalidData("$.profiles: expected an array"));
    EXPECT_EQ(service.loadCommunity(), CommunityData::empty(utc(2031, 3, 4)));
}

TEST(SocialServiceBackend, PublishReadsOnceAndWritesOnce) {
    auto database = makeMigratedDatabase();
    auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 7));
    auto statistics = std::make_shared<StatisticsService>(database, clock, calendarIn("UTC"));
    auto backend = std::make_shared<fakes::FakeSocialBackend>();
    SocialService service(database, statistics, backend, clock);

    service.publishSelf("You", std::nullopt);
    EXPECT_EQ(backend->loads, 1);
    EXPECT_EQ(backend->saves, 1);
    EXPECT_EQ(service.storageURL(), std::nullopt);
}

TEST(SocialServiceBackend, WithoutABackendTheFileIsInTheDataDirectory) {
    // The shared paths resolve once per process; point them at a temporary folder first so the
    // test never creates the real data directory.
    static testing::TemporaryFolder dataDirectory;
    ::setenv(std::string(AppPaths::kDataDirectoryVariable).c_str(), dataDirectory.path().c_str(),
             1);
    auto database = makeMigratedDatabase();
    auto clock = std::make_shared<MutableDateProvider>(utc(2024, 6, 7));
    auto statistics = std::make_shared<StatisticsService>(database, clock, calendarIn("UTC"));
    const SocialService service(database, statistics, nullptr, clock);
    EXPECT_EQ(service.storageURL(), AppPaths::shared().dataDirectory() / "community.json");
}

}  // namespace
}  // namespace lexmoor
