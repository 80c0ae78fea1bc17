#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/CommunityDuo.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using Status = CommunityDuo::Status;
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

TEST(CommunityDuo, ObjectsConvertWithDefaults) {
    struct Row {
        const char* object;
        CommunityDuo expected;
    };
    const Row rows[] = {
        {R"({"id": "d", "status": "active"})",
         CommunityDuo{"d", true, Status::active, 15000, std::nullopt, std::nullopt, std::nullopt, 0,
                      0}},
        {R"({"id": "d", "status": "invited", "role": "partner", "target": 0,
             "partner_username": "bob", "partner_display_name": "", "partner_writer_title": "Owl",
             "your_week_words": 4000, "partner_week_words": 3500})",
         CommunityDuo{"d", false, Status::invited, 0, "bob", "", "Owl", 4000, 3500}},
        {R"({"id": "d", "status": "pending", "role": "Partner", "target": null,
             "your_week_words": null})",
         CommunityDuo{"d", true, Status::invited, 15000, std::nullopt, std::nullopt, std::nullopt,
                      0, 0}},
        {R"({"id": "d", "status": "ended", "role": "requester"})",
         CommunityDuo{"d", true, Status::ended, 15000, std::nullopt, std::nullopt, std::nullopt, 0,
                      0}},
        {R"({"id": "d", "status": "Declined"})",
         CommunityDuo{"d", true, Status::invited, 15000, std::nullopt, std::nullopt, std::nullopt,
                      0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.object);
        EXPECT_EQ(wire::decodeReply<DuoDTO>(row.object).model(), row.expected);
    }
}

TEST(CommunityDuo, RepliesFailWhole) {
    const wiretest::ReplyCase rows[] = {
        {"list", R"({"duos": [{"id": "a", "status": "active"}]})", true},
        {"empty", R"({"duos": []})", true},
        {"no list", "{}", false},
        {"no status", R"({"duos": [{"id": "a", "status": "active"}, {"id": "b"}]})", false},
        {"null id", R"({"duos": [{"id": null, "status": "active"}]})", false},
        {"numeric status", R"({"duos": [{"id": "a", "status": 1}]})", false},
        {"words as text", R"({"duos": [{"id": "a", "status": "active", "your_week_words": "1"}]})",
         false},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<DuosResponseDTO>(row);
    }
    EXPECT_EQ(wire::decodeReply<DuoResponseDTO>(R"({"duo": {"id": "a", "status": "ended"}})")
                  .duo.model()
                  .status,
              Status::ended);
    EXPECT_TRUE(wiretest::failsToDecode<DuoResponseDTO>(R"({"duos": []})"));
}

TEST(CommunityDuo, CombinedWordsAndProgress) {
    struct Row {
        std::int64_t target;
        std::int64_t yours;
        std::int64_t partners;
        std::int64_t combined;
        double progress;
    };
    const Row rows[] = {
        {15000, 4000, 3500, 7500, 0.5},
        {15000, 9000, 8000, 17000, 1.0},
        {0, 100, 100, 200, 0.0},
        {-10, 100, 100, 200, 0.0},
        {1000, -300, 100, -200, -0.2},
        // Counts from the service saturate instead of overflowing.
        {15000, kMax, 1, kMax, 1.0},
        {15000, kMin, -1, kMin, std::numeric_limits<double>::lowest()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.yours);
        const CommunityDuo duo{"d",          true,         Status::active,
                               row.target,   std::nullopt, std::nullopt,
                               std::nullopt, row.yours,    row.partners};
        EXPECT_EQ(duo.combinedWeekWords(), row.combined);
        if (row.combined == kMin) {
            EXPECT_LT(duo.progress(), -1e14);
        } else {
            EXPECT_DOUBLE_EQ(duo.progress(), row.progress);
        }
    }
}

TEST(CommunityDuo, DefaultTargetAndSaturatedSum) {
    const CommunityDuo duo = wire::decodeReply<DuoDTO>(
                                 R"({"id": "d", "status": "active", "your_week_words": 4000,
                "partner_week_words": 3500})")
                                 .model();
    EXPECT_EQ(duo.target, 15000);
    EXPECT_EQ(duo.combinedWeekWords(), 7500);
    EXPECT_DOUBLE_EQ(duo.progress(), 0.5);

    const CommunityDuo huge =
        wire::decodeReply<DuoDTO>(
            R"({"id": "d", "status": "active", "your_week_words": 9223372036854775807,
                "partner_week_words": 1})")
            .model();
    EXPECT_EQ(huge.combinedWeekWords(), kMax);
    EXPECT_DOUBLE_EQ(huge.progress(), 1.0);
}

TEST(CommunityDuo, NamesAndInvites) {
    CommunityDuo duo{"d", false, Status::invited, 1, std::nullopt, std::nullopt, std::nullopt,
                     0,   0};
    EXPECT_EQ(duo.partnerName(), "your duo");
    duo.partnerUsername = "bob";
    EXPECT_EQ(duo.partnerName(), "bob");
    duo.partnerDisplayName = "";
    EXPECT_EQ(duo.partnerName(), "");
    EXPECT_TRUE(duo.isIncomingInvite());
    duo.isRequester = true;
    EXPECT_FALSE(duo.isIncomingInvite());
    duo.isRequester = false;
    duo.status = Status::active;
    EXPECT_FALSE(duo.isIncomingInvite());
    EXPECT_EQ(displayName(Status::ended), "Ended");
    EXPECT_EQ(enumFromRaw<Status>("Active"), std::nullopt);
}

TEST(CommunityDuo, EqualityAndHashCoverEveryField) {
    const CommunityDuo base{"d", true, Status::active, 10, "u", "U", "t", 1, 2};
    records::expectEachFieldChangeBreaksEquality<CommunityDuo>(
        base,
        {"id", "isRequester", "status", "target", "partnerUsername", "partnerDisplayName",
         "partnerWriterTitle", "yourWeekWords", "partnerWeekWords"},
        {{"id", [](CommunityDuo& d) { d.id = "e"; }},
         {"isRequester", [](CommunityDuo& d) { d.isRequester = false; }},
         {"status", [](CommunityDuo& d) { d.status = Status::ended; }},
         {"target", [](CommunityDuo& d) { d.target = 11; }},
         {"partnerUsername", [](CommunityDuo& d) { d.partnerUsername.reset(); }},
         {"partnerDisplayName", [](CommunityDuo& d) { d.partnerDisplayName = ""; }},
         {"partnerWriterTitle", [](CommunityDuo& d) { d.partnerWriterTitle.reset(); }},
         {"yourWeekWords", [](CommunityDuo& d) { d.yourWeekWords = 3; }},
         {"partnerWeekWords", [](CommunityDuo& d) { d.partnerWeekWords = 3; }}});
}

}  // namespace
}  // namespace lexmoor
