#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/AuthorSummary.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

TEST(AuthorSummary, ElementsConvertWithTheirNames) {
    struct Row {
        const char* element;
        AuthorSummary expected;
        const char* id;
        const char* name;
    };
    const Row rows[] = {
        {R"({"username": "ann"})", AuthorSummary{"ann", "ann"}, "ann", "ann"},
        {R"({"display_name": "Ann"})", AuthorSummary{std::nullopt, "Ann"}, "Ann", "Ann"},
        {"{}", AuthorSummary{std::nullopt, ""}, "", ""},
        {R"({"username": "", "display_name": "Ann"})", AuthorSummary{"", "Ann"}, "", "Ann"},
        // A cleared pen name counts as none: the display name shows, never a blank.
        {R"({"display_name": "Ann", "pen_name": ""})", AuthorSummary{std::nullopt, "Ann", ""},
         "Ann", "Ann"},
        {R"({"username": "ann", "pen_name": "P", "avatar_url": "a", "title": "The Owl",
             "avatarURL": "ignored"})",
         AuthorSummary{"ann", "ann", "P", "a", "The Owl"}, "ann", "P"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.element);
        const auto reply = wire::decodeReply<AuthorsResponseDTO>(std::string(R"({"authors": [)") +
                                                                 row.element + "]}");
        ASSERT_EQ(reply.authors.size(), 1u);
        const AuthorSummary summary = reply.authors[0].model();
        EXPECT_EQ(summary, row.expected);
        EXPECT_EQ(summary.id(), row.id);
        EXPECT_EQ(summary.name(), row.name);
    }
}

TEST(AuthorSummary, ListsKeepOrderAndDuplicatesAndFailWhole) {
    const auto reply = wire::decodeReply<AuthorsResponseDTO>(
        R"({"authors": [{"username": "b"}, {"username": "a"}, {"username": "b"}]})");
    ASSERT_EQ(reply.authors.size(), 3u);
    EXPECT_EQ(reply.authors[0].model().id(), "b");
    EXPECT_EQ(reply.authors[1].model().id(), "a");
    EXPECT_TRUE(wire::decodeReply<AuthorsResponseDTO>(R"({"authors": []})").authors.empty());
    for (const char* bad : {"{}", R"({"authors": [{"username": 1}]})", R"({"authors": [{}, null]})",
                            R"({"authors": [[]]})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(wiretest::failsToDecode<AuthorsResponseDTO>(bad));
    }
}

TEST(AuthorSummary, EqualityAndHashCoverEveryField) {
    const AuthorSummary base{"ann", "Ann", "P", "a", "t"};
    records::expectEachFieldChangeBreaksEquality<AuthorSummary>(
        base, {"username", "displayName", "penName", "avatarURL", "title"},
        {{"username", [](AuthorSummary& s) { s.username.reset(); }},
         {"displayName", [](AuthorSummary& s) { s.displayName = "B"; }},
         {"penName", [](AuthorSummary& s) { s.penName = ""; }},
         {"avatarURL", [](AuthorSummary& s) { s.avatarURL.reset(); }},
         {"title", [](AuthorSummary& s) { s.title.reset(); }}});
}

}  // namespace
}  // namespace lexmoor
