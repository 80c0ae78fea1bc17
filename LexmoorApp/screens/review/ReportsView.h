#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <string>

#include "screens/ScreenView.h"
#include "statistics/PeriodStatistics.h"

class QComboBox;
class QDateEdit;
class QSpinBox;
class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {

class MonthlyYearGrid;
class ReportsModel;

// One tile of a report card: its title and the figure shown.
struct ReportTile {
    QString title;
    QString value;
};

// The six tiles of a period, in reading order: net words, active time, sessions, writing days,
// the daily average rounded half away from zero, and the best day's words ("—" without one).
std::array<ReportTile, 6> reportTiles(const PeriodStatistics& period);

// A comparison row's figure: a short duration of seconds when the label mentions "time", else
// the value rounded half away from zero with the locale's grouping.
QString comparisonFigure(const std::string& label, double value);

// The reports screen: a weekly, monthly or yearly report, the year in review or a comparison
// of two projects, chosen by the kind picker and its controls, above the output of every month
// by year and the career output by year and project type. The controls stay as they are while
// reports load; only the report area, and the two history cards when the data changed, are
// built again.
class ReportsView final : public ScreenView {
    Q_OBJECT

  public:
    explicit ReportsView(AppState& state, QWidget* parent = nullptr);
    ~ReportsView() override;

    ReportsModel& model() const { return *model_; }
    QComboBox& kindPicker() const { return *kind_; }
    QDateEdit& referenceDatePicker() const { return *referenceDate_; }
    QSpinBox& yearStepper() const { return *year_; }
    QComboBox& firstProjectPicker() const { return *firstProject_; }
    QComboBox& secondProjectPicker() const { return *secondProject_; }
    // The grid of the output-by-month card, or null while there is no history.
    MonthlyYearGrid* grid() const { return grid_; }

  protected:
    void render() override;

  private:
    void showControls();
    void fillProjectPickers();
    QWidget* reportCard(QWidget* parent) const;
    QWidget* yearInReviewCard(QWidget* parent) const;
    QWidget* comparisonCard(QWidget* parent) const;
    void renderHistory();

    ReportsModel* model_;
    QComboBox* kind_;
    QWidget* dateRow_;
    QDateEdit* referenceDate_;
    QWidget* yearRow_;
    QSpinBox* year_;
    QWidget* projectRow_;
    QComboBox* firstProject_;
    QComboBox* secondProject_;
    QVBoxLayout* reportArea_;
    QVBoxLayout* historyArea_;
    MonthlyYearGrid* grid_ = nullptr;
    // The history the two lower cards were built from; none before the first load.
    std::uint64_t shownHistory_ = 0;
};

}  // namespace lexmoor::app::screens
