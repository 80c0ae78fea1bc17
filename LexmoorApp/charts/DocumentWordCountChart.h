#pragma once

#include <vector>

#include "charts/BareChart.h"
#include "model/CalendarContext.h"
#include "statistics/CareerSeries.h"

namespace lexmoor::app::charts {

// One line per document of a project, its word count over time. Series are told apart by
// their document, so two documents of one name draw two lines; the i-th series takes palette
// colour i mod 8, and the key lists every series' name in order, duplicates included.
class DocumentWordCountChart final : public BareChart {
    Q_OBJECT

  public:
    explicit DocumentWordCountChart(QWidget* parent = nullptr);
    void setData(std::vector<DocumentWordSeries> series, CalendarContext calendar);
    const std::vector<DocumentWordSeries>& series() const { return series_; }

  protected:
    ChartSpec spec() const override;
    std::vector<QString> valueLabels() const override;

  private:
    using ChartView::setData;
    std::vector<DocumentWordSeries> series_;
    std::optional<CalendarContext> calendar_;
};

}  // namespace lexmoor::app::charts
