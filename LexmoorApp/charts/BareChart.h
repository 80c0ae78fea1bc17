#pragma once

#include <QString>

#include <vector>

#include "charts/kit/ChartView.h"

namespace lexmoor::app::charts {

// A chart placed without a card: the kit's view at a height its screen sets, with caption-2
// labels. Its spoken name is what the chart plots, read from its value labels (x, then y),
// joined by ", ". A chart keeps its values and lays them out again in setData and on a
// palette change, as its secondary colours follow the palette.
class BareChart : public ChartView {
    Q_OBJECT

  public:
    explicit BareChart(QWidget* parent = nullptr);

    void setHeight(int height);

  protected:
    // The chart's marks for its current values.
    virtual ChartSpec spec() const = 0;
    // The value labels, x then y, as the chart names its positions.
    virtual std::vector<QString> valueLabels() const = 0;
    // Builds the spec and lays it out; the derived setters call it after storing values.
    void relayout();
    void changeEvent(QEvent* event) override;
    // The palette's text at half strength, as axis labels and rules draw.
    QColor secondary() const;
};

}  // namespace lexmoor::app::charts
