#include "services/ReportService.h"

#include <algorithm>
#include <utility>

#include "analytics/DateLabelFormatter.h"
#include "analytics/RoundedInteger.h"
#include "model/DurationFormatter.h"
#include "model/NumberText.h"

namespace lexmoor {

ReportService::ReportService(std::shared_ptr<StatisticsService> statistics,
                             std::shared_ptr<const DateProviding> dateProvider,
                             std::optional<CalendarContext> calendarContext,
                             std::shared_ptr<const GroupedNumberFormatter> numbers)
    : statistics_(std::move(statistics)),
      dateProvider_(std::move(dateProvider)),
      calendar_(calendarContext ? std::move(*calendarContext) : statistics_->calendar()),
      numbers_(std::move(numbers)) {}

const GroupedNumberFormatter& ReportService::numbers() const {
    return numbers_ ? *numbers_ : GroupedNumberFormatter::current();
}

std::string ReportService::grouped(std::int64_t value) const {
    return numbers().format(value);
}

WritingReport ReportService::weeklyReport(Date containing) {
    PeriodStatistics period = statistics_->weeklyStatistics(containing);
    std::string subtitle = dateRangeString(period);
    return makeReport("Weekly Report", std::move(subtitle), std::move(period));
}

WritingReport ReportService::monthlyReport(Date containing) {
    PeriodStatistics period = statistics_->monthlyStatistics(containing);
    std::string subtitle = dateRangeString(period);
    return makeReport("Monthly Report", std::move(subtitle), std::move(period));
}

WritingReport ReportService::yearlyReport(std::int64_t year) {
    return makeReport("Yearly Report", text::fromInteger(year),
                      statistics_->yearlyStatistics(year));
}

WritingReport ReportService::yearInReview(std::int64_t year) {
    PeriodStatistics period = statistics_->yearlyStatistics(year);
    std::vector<std::string> highlights{
        grouped(period.netWords) + " " + std::string(text::noun(period.netWords, "word", "words")),
        DurationFormatter::short_(period.activeSeconds) + " active",
        text::counted(period.sessions, "session", "sessions"),
        text::counted(period.writingDays, "writing day", "writing days"),
    };
    if (period.bestDay) {
        highlights.push_back("Best day: " + grouped(period.bestDay->words) + " " +
                             std::string(text::noun(period.bestDay->words, "word", "words")));
    }
    highlights.push_back("Longest streak: " + text::counted(period.longestStreak, "day", "days"));
    // Over the whole history, not only the reviewed year.
    if (auto month = statistics_->lifetimeStatistics().mostProductiveMonth) {
        highlights.push_back("Most productive month: " + *month);
    }
    const std::string yearText = text::fromInteger(year);
    return WritingReport{.title = "Your " + yearText + " Writing Year",
                         .subtitle = yearText,
                         .period = std::move(period),
                         .highlights = std::move(highlights),
                         .generatedAt = dateProvider_->now()};
}

StatComparison ReportService::yearOverYearComparison() {
    const std::int64_t year =
        calendar_.dateComponents(dateProvider_->now()).value_or(DateComponents{}).year;
    return StatComparison{
        .label = "Words vs. last year",
        .current = static_cast<double>(statistics_->yearlyStatistics(year).netWords),
        .previous = static_cast<double>(statistics_->yearlyStatistics(year - 1).netWords)};
}

StatComparison ReportService::monthOverMonthComparison() {
    const Date now = dateProvider_->now();
    const Date monthBefore = calendar_.dateByAdding(CalendarUnit::month, -1, now).value_or(now);
    return StatComparison{
        .label = "Words vs. last month",
        .current = static_cast<double>(statistics_->monthlyStatistics(now).netWords),
        .previous = static_cast<double>(statistics_->monthlyStatistics(monthBefore).netWords)};
}

std::vector<StatComparison> ReportService::projectComparison(const Project& a, const Project& b) {
    // In this order: a missing first project ends here without looking at the second.
    const ProjectStatistics first = statistics_->projectStatistics(a.id);
    const ProjectStatistics second = statistics_->projectStatistics(b.id);
    return {
        {"Net words", static_cast<double>(first.netWords), static_cast<double>(second.netWords)},
        {"Active time", first.totalActiveSeconds, second.totalActiveSeconds},
        {"Sessions", static_cast<double>(first.sessionCount),
         static_cast<double>(second.sessionCount)},
        {"Avg words/day", first.averageWordsPerDay, second.averageWordsPerDay},
        {"Avg words/session", first.averageWordsPerSession, second.averageWordsPerSession},
    };
}

std::vector<Achievement> ReportService::achievements(std::int64_t syncedSprints) {
    return achievementCatalogue(statistics_->lifetimeStatistics(), syncedSprints);
}

std::string ReportService::dateRangeString(const PeriodStatistics& period) const {
    const Date lastDay =
        calendar_.dateByAdding(CalendarUnit::day, -1, period.endDate).value_or(period.endDate);
    const DateLabelFormatter formatter(calendar_,
                                       DateLabelFormatter::MediumStyle{numbers().localeID()});
    return formatter.format(period.startDate) + " \u2013 " + formatter.format(lastDay);
}

WritingReport ReportService::makeReport(std::string title, std::string subtitle,
                                        PeriodStatistics period) {
    // A period with more scheduled days than calendar days counts those.
    const std::int64_t days =
        std::max(period.scheduledDays, calendar_.daysBetween(period.startDate, period.endDate));
    std::vector<std::string> highlights{
        "Words: " + grouped(period.netWords),
        "Time: " + DurationFormatter::short_(period.activeSeconds),
        "Sessions: " + text::fromInteger(period.sessions),
        "Writing days: " + text::fromInteger(period.writingDays) + "/" + text::fromInteger(days),
        "Average/day: " + grouped(roundedInteger(period.averageWordsPerDay)),
    };
    if (period.bestDay) {
        highlights.push_back("Best day: " + grouped(period.bestDay->words));
    }
    return WritingReport{.title = std::move(title),
                         .subtitle = std::move(subtitle),
                         .period = std::move(period),
                         .highlights = std::move(highlights),
                         .generatedAt = dateProvider_->now()};
}

}  // namespace lexmoor
