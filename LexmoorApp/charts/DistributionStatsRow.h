#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "statistics/DistributionSummary.h"

namespace lexmoor::app::charts {

// The six figures of a distribution under its histogram, always in the order Mean, Median,
// P25, P75, Min, Max (the count is not shown), each a caption-2 label over its value in the
// caption style with medium weight and tabular digits, written by the chart's `format`.
class DistributionStatsRow final : public QWidget {
    Q_OBJECT

  public:
    DistributionStatsRow(const DistributionSummary& summary, std::function<QString(double)> format,
                         QWidget* parent = nullptr);

    // (label, value) of each figure, in order.
    const std::vector<std::pair<QString, QString>>& figures() const { return figures_; }

  private:
    std::vector<std::pair<QString, QString>> figures_;
};

}  // namespace lexmoor::app::charts
