#pragma once

#include <QRectF>
#include <QWidget>
#include <vector>

#include "community/RecentActivity.h"

namespace lexmoor::app::community {

// One thin bar per day of a writer's recent activity, in the order given, standing on a
// common baseline in a 40-px frame: the busiest day fills the height, every other day at
// least a 3-px stub; days of negative net words in orange. No axes, labels or interaction.
class RecentActivityBars : public QWidget {
    Q_OBJECT

  public:
    static constexpr qreal kHeight = 40;
    static constexpr qreal kBarWidth = 6;
    static constexpr qreal kGap = 2;
    static constexpr qreal kMinimumBar = 3;

    struct Bar {
        QRectF rect;
        bool negative = false;
    };

    explicit RecentActivityBars(std::vector<RecentActivity::Day> series = {},
                                QWidget* parent = nullptr);

    void setSeries(std::vector<RecentActivity::Day> series);
    const std::vector<Bar>& bars() const { return bars_; }

    // The bars of `series`, in a frame 40 high and 6n + 2(n - 1) wide.
    static std::vector<Bar> layout(const std::vector<RecentActivity::Day>& series);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Laid out when the series is set; painting only fills them.
    std::vector<Bar> bars_;
};

}  // namespace lexmoor::app::community
