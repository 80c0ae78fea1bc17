#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "model/CalendarContext.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Project.h"
#include "services/Achievement.h"
#include "services/StatComparison.h"
#include "services/WritingReport.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/StatisticsService.h"

namespace lexmoor {

// The weekly, monthly and yearly reports, the year in review, the period and project
// comparisons and the achievement catalogue, all made from the statistics service's figures;
// nothing is read from the store here. Counts are grouped and the date-range subtitle is
// written in the medium date style, both for the locale of `numbers`, never the process
// locale, and dates are placed in the report calendar's time zone.
//
// Holds no mutable state of its own; used from the thread that owns the statistics service
// (the main thread).
class ReportService final {
  public:
    // Without a calendar the statistics service's own is copied. Without `numbers`, the
    // user's locale as the process found it at start.
    ReportService(std::shared_ptr<StatisticsService> statistics,
                  std::shared_ptr<const DateProviding> dateProvider,
                  std::optional<CalendarContext> calendarContext = std::nullopt,
                  std::shared_ptr<const GroupedNumberFormatter> numbers = nullptr);

    WritingReport weeklyReport(Date containing);
    WritingReport monthlyReport(Date containing);
    WritingReport yearlyReport(std::int64_t year);
    WritingReport yearInReview(std::int64_t year);

    // This calendar year's net words against last year's.
    StatComparison yearOverYearComparison();
    // This month's net words against those of the month before.
    StatComparison monthOverMonthComparison();
    // Five rows, `a` as current and `b` as previous. Throws LexmoorError::notFound
    // ("Project " + id) for the first of the two that does not exist.
    std::vector<StatComparison> projectComparison(const Project& a, const Project& b);

    std::vector<Achievement> achievements(std::int64_t syncedSprints);

    // The period's first day, " – " and its last day (the day before its exclusive end).
    std::string dateRangeString(const PeriodStatistics& period) const;
    // The report of a period with the standard lines: words, time, sessions, writing days
    // against the period's days (or its scheduled days when more), the rounded daily average
    // and, when there is one, the best day.
    WritingReport makeReport(std::string title, std::string subtitle, PeriodStatistics period);

  private:
    std::string grouped(std::int64_t value) const;
    const GroupedNumberFormatter& numbers() const;

    const std::shared_ptr<StatisticsService> statistics_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const CalendarContext calendar_;
    const std::shared_ptr<const GroupedNumberFormatter> numbers_;  // null: the user's locale
};

}  // namespace lexmoor
