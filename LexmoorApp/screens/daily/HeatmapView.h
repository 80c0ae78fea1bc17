#pragma once

#include <QPainterPath>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screens/daily/CalendarData.h"

namespace lexmoor::app::screens {

// The heatmap's grid in one painted widget: a 24 px column of weekday labels, then one column
// of 13 px day cells per week, 3 px apart, the first day of each week at the top. The selected
// day wears a border drawn inside its cell. Hover shows the day's figures; a click reports the
// cell.
//
// Tab reaches the grid too, on a day cursor (the selected day, else the last day) that wears
// a ring in the focus ring's colour around its cell, over the gap: a band twice as wide as the
// selected day's border, which lies inside its cell, so that the two read apart. Up and Down
// step a day, Left and Right a week, Home and End go to the first and the last day, and
// Return, Enter or Space report the cell as a click does.
//
// A screen reader meets the grid as a group named "Writing calendar" whose item is the cursor's
// day, named as its tooltip reads; each move of the cursor, and the grid taking the focus,
// reports that day as focused.
class HeatmapView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kCell = 13;
    static constexpr int kGap = 3;
    static constexpr int kLabelWidth = 24;
    static constexpr int kVerticalMargin = 4;
    static constexpr qreal kRadius = 2.5;
    static constexpr qreal kBorder = 1.5;
    // The day cursor's ring: a band this wide, reaching this far around its cell, the vertical
    // margin's whole room, past the gap by a pixel.
    static constexpr qreal kCursorBand = 3;
    static constexpr int kCursorReach = 4;

    explicit HeatmapView(QWidget* parent = nullptr);

    void setWeeks(std::vector<HeatmapWeek> weeks);
    const std::vector<HeatmapWeek>& weeks() const { return weeks_; }
    // Seven labels, top row first.
    void setLabels(QStringList labels);
    const QStringList& labels() const { return labels_; }
    void setSelectedKey(std::optional<std::string> key);
    const std::optional<std::string>& selectedKey() const { return selectedKey_; }
    // The day the keys are on, once the grid has had the keyboard.
    const std::optional<std::string>& cursorKey() const { return cursorKey_; }

    // The week column and the row in the week of the day whose id is `key`, if the grid shows it.
    std::optional<std::pair<std::size_t, std::size_t>> placeOfKey(const std::string& key) const;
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
    // The cursor moved to the cell at `area`, ring included: to be scrolled into sight.
    void cursorMoved(QRect area);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // The cursor's cell as an index into the days in order, if it is on the grid.
    std::optional<std::size_t> cursorIndex() const;
    // The week and the day in it of the `index`th day in order.
    std::optional<std::pair<std::size_t, std::size_t>> placeOf(std::size_t index) const;
    // Puts the cursor on the `index`th day; while the grid has the focus, tells a screen reader
    // unless `announce` is false.
    void moveCursor(std::size_t index, bool announce = true);
    // Tells the accessibility interface that the cursor's day has the focus.
    void announceCursor();

    std::vector<HeatmapWeek> weeks_;
    QStringList labels_;
    std::optional<std::string> selectedKey_;
    // The id of the cell a press began on; a release on the same cell clicks it.
    std::optional<std::string> pressedKey_;
    std::optional<std::string> cursorKey_;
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
