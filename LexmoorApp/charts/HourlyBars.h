#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

class QPainter;

namespace lexmoor::app {

// A strip of thin bars, one per value (an hour of the day, midnight first), with no axes or
// labels: when in the day the writing happened. The zero line sits where the values put it, so
// a negative hour hangs below it; values are drawn as given, not clamped. Any number of bars.
class HourlyBars final : public QWidget {
    Q_OBJECT

  public:
    static constexpr qreal kCornerRadius = 1.5;

    HourlyBars(std::vector<double> values, QColor tint, int height, QWidget* parent = nullptr);

    void setValues(std::vector<double> values);
    const std::vector<double>& values() const { return values_; }

    // The bars of `values` in `area`: the same geometry the widget paints.
    static std::vector<QRectF> barRects(const std::vector<double>& values, const QRectF& area);
    static void paint(QPainter& painter, const QRectF& area, const std::vector<double>& values,
                      const QColor& tint);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<double> values_;
    QColor tint_;
};

}  // namespace lexmoor::app
