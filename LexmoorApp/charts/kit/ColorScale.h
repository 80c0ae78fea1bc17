#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace lexmoor::app::charts {

// A categorical colour scale: the i-th domain entry takes the i-th range colour (the range
// repeats when shorter). A key outside the domain has no colour of its own and draws in the
// range's first colour, so nothing draws invisibly.
struct ColorScale {
    std::vector<QString> domain;
    std::vector<QColor> range;

    QColor color(const QString& key) const;
    bool isEmpty() const { return domain.empty(); }
};

}  // namespace lexmoor::app::charts
