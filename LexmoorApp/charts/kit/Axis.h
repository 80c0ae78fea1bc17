#pragma once

#include <QRectF>
#include <QString>

#include <functional>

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
};

// One drawn tick label.
struct AxisLabel {
    QString text;
    QRectF rect;
};

// The default text of a numeric tick with the given decimals.
QString numberTickLabel(double value, int decimals);

}  // namespace lexmoor::app::charts
