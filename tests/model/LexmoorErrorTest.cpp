#include <gtest/gtest.h>

#include <thread>

#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

TEST(LexmoorError, DescriptionIsPrefixAndMessage) {
    struct Case {
        LexmoorError error;
        const char* expected;
    };
    const Case cases[] = {
        {LexmoorError::databaseUnavailable("disk I/O error"),
         "Database unavailable: disk I/O error"},
        {LexmoorError::databaseCorrupt("x"), "Database corrupt: x"},
        {LexmoorError::notFound(""), "Not found: "},
        {LexmoorError::invalidData(
             "A session must add or remove at least one word to be recorded."),
         "Invalid data: A session must add or remove at least one word to be recorded."},
        {LexmoorError::migrationFailed("m"), "Migration failed: m"},
        {LexmoorError::permissionDenied("p"), "Permission denied: p"},
        {LexmoorError::integrationUnavailable("i"), "Integration unavailable: i"},
        {LexmoorError::exportFailed("e"), "Export failed: e"},
        {LexmoorError::importFailed("f"), "Import failed: f"},
        {LexmoorError::unsupported("u"), "Unsupported: u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.error.errorDescription(), c.expected);
        EXPECT_STREQ(c.error.what(), c.expected);
    }
}

TEST(LexmoorError, EqualityComparesCaseAndMessage) {
    EXPECT_EQ(LexmoorError::notFound("a"), LexmoorError::notFound("a"));
    EXPECT_NE(LexmoorError::notFound("a"), LexmoorError::invalidData("a"));
    EXPECT_NE(LexmoorError::notFound("a"), LexmoorError::notFound("A"));
}

TEST(LexmoorError, ThrownAndCaughtKeepsCaseAndMessage) {
    try {
        throw LexmoorError::migrationFailed("step 2");
    } catch (const std::exception& error) {
        const auto* lexmoor = dynamic_cast<const LexmoorError*>(&error);
        ASSERT_NE(lexmoor, nullptr);
        EXPECT_EQ(lexmoor->errorCase(), LexmoorError::Case::migrationFailed);
        EXPECT_EQ(lexmoor->message(), "step 2");
    }
}

TEST(ConcurrencyLexmoorError, CopiesCrossThreads) {
    const LexmoorError original = LexmoorError::notFound("Project 1");
    LexmoorError seen = LexmoorError::notFound("");
    std::thread worker([&] { seen = original; });
    worker.join();
    EXPECT_EQ(seen, original);
}

}  // namespace
}  // namespace lexmoor
