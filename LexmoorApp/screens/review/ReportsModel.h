#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ProjectPhaseEffort.h"
#include "model/Date.h"
#include "model/Project.h"
#include "screens/ScreenModel.h"
#include "screens/writing/SessionListModel.h"
#include "services/StatComparison.h"
#include "services/WritingReport.h"
#include "statistics/CareerSeries.h"

namespace lexmoor::app::screens {

// The reports one screen shows, in picker order.
enum class ReportKind { weekly, monthly, yearly, yearInReview, comparison };

inline constexpr ReportKind kReportKinds[] = {ReportKind::weekly, ReportKind::monthly,
                                              ReportKind::yearly, ReportKind::yearInReview,
                                              ReportKind::comparison};
// "Weekly", "Monthly", "Yearly", "Year in Review", "Compare".
const char* reportKindTitle(ReportKind kind);

// Two projects side by side: the five figures, first against second, and their effort by kind
// of work over all time.
struct ProjectComparisonData {
    Project first;
    Project second;
    std::vector<StatComparison> rows;
    std::vector<ProjectPhaseEffort> efforts;
};

// What one load holds for the current kind, and the two all-time series.
struct ReportsData {
    ReportKind kind = ReportKind::weekly;
    // The weekly, monthly or yearly report, or the year in review.
    std::optional<WritingReport> report;
    // Comparison: true while fewer than two different projects are chosen.
    bool comparisonPrompt = false;
    // Comparison: absent when a chosen project is gone or the comparison failed.
    std::optional<ProjectComparisonData> comparison;
    // Every project, archived ones too, in the service's order; empty when the read fails.
    std::vector<PickerChoice> projects;

    // Whole history: read again only when the data changed, never for a control.
    std::vector<MonthlyYearCell> monthlyCells;
    std::vector<YearTypeWords> careerOutput;
    // Counts the reads of the two series above, so a view rebuilds their cards only then.
    std::uint64_t historyGeneration = 0;
};

// The reports screen: one report chosen by kind, reference date, year or two projects, and
// the output of every month and year. The controls' values live here for as long as the
// screen does and are never stored.
class ReportsModel final : public ScreenModel {
    Q_OBJECT

  public:
    static constexpr int kMinimumYear = 2000;
    static constexpr int kMaximumYear = 2100;

    explicit ReportsModel(AppState& state, QObject* parent = nullptr);

    const ReportsData& data() const { return data_; }

    ReportKind kind() const { return kind_; }
    Date referenceDate() const { return referenceDate_; }
    int year() const { return year_; }
    const std::string& firstProject() const { return firstProject_; }
    const std::string& secondProject() const { return secondProject_; }

    // Each asks for a load when the value changes. A year outside 2000...2100 is clamped.
    void setKind(ReportKind kind);
    void setReferenceDate(Date date);
    void setYear(int year);
    // Empty: no project.
    void setFirstProject(std::string id);
    void setSecondProject(std::string id);

  protected:
    void load() override;

  private:
    ReportKind kind_ = ReportKind::weekly;
    Date referenceDate_;
    int year_;
    std::string firstProject_;
    std::string secondProject_;

    ReportsData data_;
    // Set when the data version moves; the first load reads the history too.
    bool historyStale_ = true;
    // The account scope the history was read in: another account's container holds another
    // history even when no refresh announced it.
    std::optional<std::uint64_t> historyScope_;
};

}  // namespace lexmoor::app::screens
