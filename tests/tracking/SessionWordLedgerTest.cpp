#include "tracking/SessionWordLedger.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lexmoor {
namespace {

TEST(SessionWordLedger, SumsEachDocumentsOwnChange) {
    struct Count {
        std::optional<std::string> document;
        std::int64_t count;
        std::optional<std::int64_t> start = std::nullopt;
    };
    const struct {
        const char* name;
        std::vector<Count> counts;
        std::optional<std::int64_t> net;
    } cases[] = {
        {"nothing recorded", {}, std::nullopt},
        {"one document", {{"a", 1'000}, {"a", 1'040}, {"a", 1'025}}, 25},
        {"a short file, then a long one",
         {{"a", 1'000}, {"a", 1'100}, {"b", 50'000}, {"b", 50'010}},
         110},
        {"back to the first document, written in meanwhile",
         {{"a", 1'000}, {"a", 1'100}, {"b", 50'000}, {"b", 50'020}, {"a", 1'150}},
         170},
        {"a baseline starts the document", {{"g", 700, 600}, {"g", 750, 10}}, 150},
        {"no document is a document of its own",
         {{std::nullopt, 10}, {std::nullopt, 30}, {"a", 5}},
         20},
        {"removed words", {{"a", 900}, {"a", 800}, {"b", 0}, {"b", 7}}, -93},
        {"sums that would overflow saturate",
         {{"a", 0},
          {"a", std::numeric_limits<std::int64_t>::max()},
          {"b", 0},
          {"b", std::numeric_limits<std::int64_t>::max()}},
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionWordLedger ledger;
        ledger.begin("session");
        for (const Count& count : c.counts) {
            ledger.record(count.document, count.count, count.start);
        }
        EXPECT_EQ(ledger.netWordChange(), c.net);
        EXPECT_EQ(ledger.sessionID(), "session");
    }
}

TEST(SessionWordLedger, BeginForgetsTheLastSession) {
    SessionWordLedger ledger;
    ledger.begin("first");
    ledger.record("a", 10);
    ledger.record("a", 20);
    ledger.begin("second");
    EXPECT_EQ(ledger.netWordChange(), std::nullopt);
    ledger.record("a", 20);
    EXPECT_EQ(ledger.netWordChange(), 0);
    ledger.clear();
    EXPECT_EQ(ledger.sessionID(), std::nullopt);
    EXPECT_EQ(ledger.netWordChange(), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
