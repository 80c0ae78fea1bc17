#pragma once

#include <QVBoxLayout>
#include <QWidget>

#include "charts/kit/ChartView.h"

namespace lexmoor::app::charts {

// What the charts of the analytics cards share: the chart view at its fixed height with
// caption-2 labels, hidden from accessibility (the card's summary speaks for it), and the
// content column under the header (spacing 12) that holds it and its rows.
ChartView* makeChartView(ChartSpec spec, int height, QWidget* parent = nullptr);
QWidget* makeContentColumn(QVBoxLayout*& column);

}  // namespace lexmoor::app::charts
