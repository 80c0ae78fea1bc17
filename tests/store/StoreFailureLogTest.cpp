#include "store/StoreFailureLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Log.h"

namespace lexmoor {
namespace {

class StoreFailureLogTest : public ::testing::Test {
  protected:
    fakes::CapturingLogSink::Scope logs;
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(Date(1'930'367'167));
    StoreFailureLog failures{Log::tracking(), clock};

    std::vector<std::string> lines() const {
        std::vector<std::string> messages;
        for (const auto& entry : logs.sink().entries()) {
            EXPECT_EQ(entry.category, "tracking");
            EXPECT_EQ(entry.level, LogLevel::error);
            messages.push_back(entry.message);
        }
        return messages;
    }

    void fail(std::string_view operation, LexmoorError error) {
        failures.attempt(operation, [&] { throw error; });
    }
};

// The line names the operation and the case under the owner's category, never the message,
// which may quote stored values.
TEST_F(StoreFailureLogTest, TheStoresErrorGivesTheFallbackAndOneLineWithoutItsMessage) {
    const struct {
        LexmoorError error;
        const char* logged;
    } cases[] = {
        {LexmoorError::databaseUnavailable("step failed: UNIQUE constraint 'Chapter 3.odt'"),
         "Store failure (period totals): Database unavailable"},
        {LexmoorError::invalidData("ranges of 'My Novel' hold NaN"),
         "Store failure (period totals): Invalid data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        logs.sink().clear();
        clock->advance(StoreFailureLog::kInterval);
        const int value = failures.attempt(
            "period totals", [&]() -> int { throw c.error; }, 7);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(lines(), std::vector<std::string>{c.logged});
    }
    EXPECT_EQ(failures.failures(), 2u);
    EXPECT_EQ(failures.attempt(
                  "read", [] { return 3; }, 7),
              3);
    EXPECT_TRUE(failures.attempt("write", [] {}));
    EXPECT_EQ(failures.failures(), 2u);
}

TEST_F(StoreFailureLogTest, AnyOtherExceptionPassesThroughUnrecorded) {
    EXPECT_THROW(failures.attempt(
                     "read", []() -> int { throw std::runtime_error("bug"); }, 0),
                 std::runtime_error);
    EXPECT_THROW(failures.attempt("write", [] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_EQ(failures.failures(), 0u);
    EXPECT_TRUE(lines().empty());
}

// One line per interval of the owner's clock, whatever the operation; the next counts those
// left out. A clock set back starts a new interval rather than silencing the log.
TEST_F(StoreFailureLogTest, OneLinePerIntervalCountingThoseLeftOut) {
    const auto unavailable = LexmoorError::databaseUnavailable("disk I/O error");
    EXPECT_FALSE(failures.attempt("store the open session", [&] { throw unavailable; }));
    clock->advance(10);
    fail("write activity events", unavailable);
    clock->advance(StoreFailureLog::kInterval - 11);
    fail("store the open session", unavailable);
    EXPECT_EQ(lines().size(), 1u);

    clock->advance(1);
    fail("write activity events", unavailable);
    clock->advance(-3'600);
    fail("read the settings", unavailable);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "Store failure (store the open session): Database unavailable",
                           "Store failure (write activity events): Database unavailable; 2 "
                           "more since the last report",
                           "Store failure (read the settings): Database unavailable",
                       }));
    EXPECT_EQ(failures.failures(), 5u);
}

}  // namespace
}  // namespace lexmoor
