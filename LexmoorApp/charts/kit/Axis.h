#pragma once

#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/Date.h"

namespace lexmoor::app::charts {

// How one axis is drawn. The x axis runs along the bottom and the y axis along the trailing
// edge, as the platform's charts place them; labels are in the caption-2 style.
struct AxisSpec {
    bool hidden = false;
    bool grid = true;
    bool tickMarks = false;
    bool labels = true;
    QString title;
    // A numeric tick's label; by default grouped whole numbers, or the decimals a step needs.
    std::function<QString(double)> format;
    // A numeric axis over exactly this range (zero not added), for grids of fixed cells.
    std::optional<std::pair<double, double>> domain;
    // A time axis over at least these dates, so a series that stops early (at today) still
    // sits on its whole range.
    std::optional<std::pair<Date, Date>> timeSpan;
    // The numeric ticks to show instead of the nice ones.
    std::optional<std::vector<double>> tickValues;
    // A categorical axis lays out at least this many bands, so a short list of categories
    // keeps bars of an ordinary width in the middle of the plot.
    int minimumBands = 0;
};

// One drawn tick label.
struct AxisLabel {
    QString text;
    QRectF rect;
};

// The default text of a numeric tick with the given decimals.
QString numberTickLabel(double value, int decimals);

}  // namespace lexmoor::app::charts
