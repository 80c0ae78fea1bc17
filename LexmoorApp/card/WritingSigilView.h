#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimeZone>
#include <QWidget>
#include <optional>
#include <vector>

#include "analytics/WritingSigil.h"
#include "model/Date.h"

class QPainter;

namespace lexmoor::app::card {

// A writer's sigil as a round emblem: seven weekday rings, twenty-four hour spokes, a rim of
// beads for the recent days and a glowing core with the title's symbol. Interactive, the part
// under the pointer lights up, the rest dims and a small bubble names it. It has no clock: it
// repaints when its inputs or the hover change.
//
// Angles run clockwise from twelve o'clock as fractions of a turn; the sigil is drawn in a
// square of side min(W, H) centred in the view, and every point below is in that square.
class WritingSigilView final : public QWidget {
    Q_OBJECT

  public:
    struct Part {
        enum class Kind { weekday, hour, day, core };
        Kind kind = Kind::core;
        int index = 0;

        static Part weekday(int i) { return {Kind::weekday, i}; }
        static Part hour(int h) { return {Kind::hour, h}; }
        static Part day(int i) { return {Kind::day, i}; }
        static Part core() { return {Kind::core, 0}; }
        friend bool operator==(const Part&, const Part&) = default;
    };

    static constexpr qreal kCornerRadius = 16;

    WritingSigilView(WritingSigil sigil, bool showsBackground, bool interactive,
                     std::vector<QColor> colors, QWidget* parent = nullptr);

    // The sigil radius of a square of `size`: 0.46 × min(W, H); 0 for an empty, non-finite or
    // impossibly large square.
    static qreal radius(QSizeF size);
    // The part under `point` in a square of `size`, or none.
    static std::optional<Part> hitTest(QPointF point, QSizeF size, const WritingSigil& sigil);
    // The bubble's text for a part, or none (a bead past the recent days).
    static std::optional<QString> tooltip(const Part& part, const WritingSigil& sigil,
                                          const QTimeZone& zone);
    // The widest the bubble's text may be: min(0.62 × W, 150).
    static qreal tooltipMaxWidth(QSizeF size);
    // The bubble's top-left corner for the pointer at `pointer`.
    static QPointF tooltipPlacement(QSizeF size, QPointF pointer, qreal maxWidth);
    // The index into `colourCount` colours of the spoke colour: round(n × hue) mod n, the hue
    // wrapped into [0, 1) first (not finite reads as 0).
    static int paletteIndex(double hue, std::size_t colourCount);
    // "12 AM", "1 AM" … "11 PM".
    static QString hourLabel(int hour);
    // A bead's day, "MMM d" in the default locale, in `zone`.
    static QString dayFormatter(Date date, const QTimeZone& zone);

    // The opacity of an element with base opacity `base` while `hovered` is hovered.
    static double highlighted(const Part& element, double base, const std::optional<Part>& hovered);

    // Rings, spokes, beads and core (and the dark gradient with a background) into a square of
    // `size` at the painter's origin. Empty `colors` draw in ember.
    static void draw(QPainter& painter, QSizeF size, const WritingSigil& sigil,
                     const std::vector<QColor>& colors, bool showsBackground,
                     const std::optional<Part>& hovered);
    // The whole view into `rect`: the panel, the drawing, the title symbol and, for a hovered
    // part with a text, the bubble at the placement for `pointer`.
    static void paint(QPainter& painter, const QRectF& rect, const WritingSigil& sigil,
                      const std::vector<QColor>& colors, bool showsBackground,
                      const std::optional<Part>& hovered, QPointF pointer, const QTimeZone& zone);
    // The square a view of `rect` draws the sigil in.
    static QRectF square(const QRectF& rect);

    void setSigil(WritingSigil sigil);
    void setColors(std::vector<QColor> colors);
    void setShowsBackground(bool showsBackground);
    // A view that stops being interactive forgets its hover.
    void setInteractive(bool interactive);
    // The zone the beads' days are named in; the system's by default.
    void setTimeZone(const QTimeZone& zone);

    // The sigil is round: the view asks for a square.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }

    const std::optional<Part>& hovered() const { return hovered_; }
    QPointF pointer() const { return pointer_; }
    int paintCount() const { return paintCount_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    WritingSigil sigil_;
    bool showsBackground_;
    bool interactive_;
    std::vector<QColor> colors_;
    QTimeZone zone_;
    std::optional<Part> hovered_;
    QPointF pointer_;
    int paintCount_ = 0;
};

}  // namespace lexmoor::app::card
