#pragma once

#include <QPainterPath>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "screens/daily/CalendarData.h"

namespace lexmoor::app::screens {

// The heatmap's grid in one painted widget: a 24 px column of weekday labels, then one column
// of 13 px day cells per week, 3 px apart, the first day of each week at the top. The selected
// day wears a border drawn inside its cell. Hover shows the day's figures; a click reports the
// cell.
class HeatmapView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kCell = 13;
    static constexpr int kGap = 3;
    static constexpr int kLabelWidth = 24;
    static constexpr int kVerticalMargin = 4;
    static constexpr qreal kRadius = 2.5;
    static constexpr qreal kBorder = 1.5;

    explicit HeatmapView(QWidget* parent = nullptr);

    void setWeeks(std::vector<HeatmapWeek> weeks);
    const std::vector<HeatmapWeek>& weeks() const { return weeks_; }
    // Seven labels, top row first.
    void setLabels(QStringList labels);
    const QStringList& labels() const { return labels_; }
    void setSelectedKey(std::optional<std::string> key);
    const std::optional<std::string>& selectedKey() const { return selectedKey_; }

    // The cell's square in widget coordinates; its week column and row in the week.
    QRect cellRect(std::size_t week, std::size_t day) const;
    // The cell under a point, if any.
    const HeatmapCell* cellAt(QPoint point) const;
    // "Mar 5, 2025: 1,234 words, 1h 5m", or the date and ": no activity" before the figures.
    static QString tooltip(const HeatmapCell& cell);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    void cellClicked(const lexmoor::app::screens::HeatmapCell& cell);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    std::vector<HeatmapWeek> weeks_;
    QStringList labels_;
    std::optional<std::string> selectedKey_;
    // The id of the cell a press began on; a release on the same cell clicks it.
    std::optional<std::string> pressedKey_;
    // One cell's outline and its border ring at the origin, made once.
    QPainterPath cellShape_;
    QPainterPath borderShape_;
};

// A 13 px rounded square of the heatmap's colour at one intensity, as the legend shows.
class HeatmapSwatch final : public QWidget {
    Q_OBJECT

  public:
    explicit HeatmapSwatch(double intensity, QWidget* parent = nullptr);
    double intensity() const { return intensity_; }
    QSize sizeHint() const override { return {HeatmapView::kCell, HeatmapView::kCell}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double intensity_;
};

// "Less", the five swatches at 0, 0.25, 0.5, 0.75 and 1, "More".
QWidget* heatmapLegend(QWidget* parent);

}  // namespace lexmoor::app::screens
