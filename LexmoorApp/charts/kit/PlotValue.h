#pragma once

#include <QString>

#include "model/Date.h"

namespace lexmoor::app::charts {

// One position along an axis: a number, a point in time or a category. A chart's marks give
// the same kind on the same axis; the view picks the scale from it.
struct PlotValue {
    enum class Kind { number, time, category };

    static PlotValue number(double value) { return {Kind::number, value, {}}; }
    static PlotValue time(Date date) { return {Kind::time, date.secondsSince1970(), {}}; }
    static PlotValue category(QString name) { return {Kind::category, 0, std::move(name)}; }

    Date date() const { return Date(value); }

    Kind kind = Kind::number;
    // The number, or the seconds since 1970 of a time.
    double value = 0;
    QString name;
};

}  // namespace lexmoor::app::charts
