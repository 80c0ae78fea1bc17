#pragma once

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/DaySeries.h"

namespace lexmoor::app::charts {

// One ember bar per named value, its figure above it: a grouped whole count, or a short
// duration of seconds. Items are told apart by position; equal names share one category.
class ProjectComparisonChart final : public BareChart {
    Q_OBJECT

  public:
    struct Item {
        QString name;
        double value = 0;
    };

    explicit ProjectComparisonChart(QWidget* parent = nullptr);
    void setData(std::vector<Item> items, bool isTime);
    const std::vector<Item>& items() const { return items_; }
    // The figure over a bar: "2h 5m" for 7500 seconds, "1,235" for 1234.5 words; "—" for a
    // count that is not finite or does not fit 64 bits once rounded.
    static QString valueText(double value, bool isTime);

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<Item> items_;
    bool isTime_ = false;
};

// Daily words per project as stacked areas, one per project name (names sorted by code
// point, "Unassigned" for words of no project, "Project" for an unknown one), the i-th name
// in palette colour i mod 8. A name without words on a day counts 0 there.
class ProjectMixChart final : public BareChart {
    Q_OBJECT

  public:
    explicit ProjectMixChart(QWidget* parent = nullptr);
    void setData(std::vector<ProjectDayWords> points, std::map<std::string, std::string> names,
                 CalendarContext calendar);
    const std::vector<ProjectDayWords>& points() const { return points_; }
    // The sorted distinct names, the colour scale's domain.
    std::vector<QString> projectNames() const;
    QString nameOf(const ProjectDayWords& point) const;

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<ProjectDayWords> points_;
    std::map<std::string, std::string> names_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
