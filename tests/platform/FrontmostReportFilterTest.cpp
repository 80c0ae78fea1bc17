#include "tracking/linux/FrontmostReportFilter.h"

#include <gtest/gtest.h>

namespace lexmoor {
namespace {

using namespace std::chrono_literals;
using Clock = FrontmostReportFilter::Clock;

const FrontmostApplicationInfo kWriter{.bundleIdentifier = "org.libreoffice.script",
                                       .localizedName = "Writer",
                                       .processIdentifier = 42};

class FrontmostReportFilterTest : public ::testing::Test {
  protected:
    FrontmostReportFilter filter_{500ms};
    const Clock::time_point start_{};
};

TEST_F(FrontmostReportFilterTest, MomentWithoutWindowBetweenTwoWindowsIsNotReported) {
    ASSERT_EQ(filter_.windowActivated(kWriter), kWriter);
    filter_.noWindow(start_);
    EXPECT_EQ(filter_.deadline(), start_ + 500ms);
    EXPECT_EQ(filter_.windowActivated(kWriter), std::nullopt) << "A, none for 50 ms, A";
    EXPECT_EQ(filter_.deadline(), std::nullopt);
    EXPECT_EQ(filter_.deadlineReached(start_ + 1s), std::nullopt);
}

TEST_F(FrontmostReportFilterTest, LastingMomentWithoutWindowIsReportedOnce) {
    ASSERT_EQ(filter_.windowActivated(kWriter), kWriter);
    filter_.noWindow(start_);
    filter_.noWindow(start_ + 400ms);  // a second notice does not push the deadline back
    EXPECT_EQ(filter_.deadlineReached(start_ + 499ms), std::nullopt);
    EXPECT_EQ(filter_.deadlineReached(start_ + 1s), FrontmostReportFilter::noWindowInfo());
    EXPECT_EQ(filter_.deadlineReached(start_ + 2s), std::nullopt);

    EXPECT_EQ(filter_.windowActivated(kWriter), kWriter) << "coming back is a change";
}

TEST_F(FrontmostReportFilterTest, OnlyANewIdentifierOrProcessIsReported) {
    auto otherProcess = kWriter;
    otherProcess.processIdentifier = 43;
    auto renamed = kWriter;
    renamed.localizedName = "LibreOffice Writer";
    ASSERT_EQ(filter_.windowActivated(kWriter), kWriter);
    EXPECT_EQ(filter_.windowActivated(renamed), std::nullopt);
    EXPECT_EQ(filter_.windowActivated(otherProcess), otherProcess);

    filter_.reset();
    EXPECT_EQ(filter_.windowActivated(otherProcess), otherProcess) << "reported again after a stop";
}

}  // namespace
}  // namespace lexmoor
