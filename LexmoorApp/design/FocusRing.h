#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <vector>

class QPainter;
class QPalette;
class QRectF;
class QWidget;

namespace lexmoor::app::design {

// Whether `widget` shows the keyboard focus ring now: it has focus, and either the writer's
// last input, in any window, was the keyboard driving (a key that moves the focus or acts on
// it: Tab, Shift+Tab, an arrow, Return, Enter, Space, Escape) rather than a press of the mouse,
// or it takes typing (takesTyping), whose caret alone marks its focus too faintly, and the
// writer put the focus there: a field the focus was only passed on to, from a control a click
// hid, or that the application gave the focus to after a click (the first field of a sheet the
// click opened), shows none until the writer clicks into it or types, unless the focus came
// back to the field the writer had. So a click never shows the ring on a control that does not
// take typing, nor on one it did not reach. The first ring made, or the
// first call, starts the one watch over the application that does this.
bool showsFocusRing(const QWidget& widget);
// Whether `widget` is a field the writer types into: an editable line, spin box, date, text
// editor or picker.
bool takesTyping(const QWidget& widget);
// The colour of the keyboard focus ring: on a light page a deep oxblood, on a dark one cream,
// so that the ring stands well over 3:1 both from either page and from the accent that fills
// a prominent button or a switch that is on: it never reads as a larger control.
QColor focusRingColour(const QPalette& palette);
// The keyboard focus ring's band: 2 px inside the edge of `rect` (a continuous rounded
// rectangle of `radius`), in the ring colour; over a highlight-coloured fill, in the text
// colour that stands on the highlight. Controls wear it outside their edge (FocusRing).
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                    bool onHighlight = false);

// The keyboard focus ring of every control: a 2 px band in the ring colour (focusRingColour)
// 1 px outside the edge of what the writer sees of the control, with that pixel of page left
// between them. Outside the control it reads over whatever the control is filled with (the
// accent of a prominent button or of a switch that is on) and against the page around it.
// Shown only while the control shows keyboard focus (showsFocusRing).
//
// The ring lies outside the control, so it is a widget of its own over the nearest ancestor
// with room for it, following the control as it moves; it never takes the mouse. A scroll
// area that fills its page has no room around it: its ring lies inside its edge, over whatever
// the page scrolls under it (a chart's bars, a line of text cut at the edge), so it is a pixel
// wider and lined inside with a band of the page colour: where the ring sinks into what lies
// under it, the lining stands out of it.
class FocusRing final : public QObject {
    Q_OBJECT

  public:
    enum class Placement { outside, inside };

    // How far the ring reaches beyond the outline on every side: the gap, then the band.
    // Whatever clips a control (a scroll area's list) keeps this much room around it.
    static constexpr int kReach = 3;
    // How far an inside ring reaches in from the edge: its band and the lining along it. What
    // a page shows at rest keeps clear of this much, lest the ring cross a label's letters.
    static constexpr int kInsideDepth = 5;

    // Rings `outline` (the control itself, or the glass it stands in) while `control` shows
    // keyboard focus; `radius` is the outline's corner radius, an outside ring's is that plus
    // its reach. The ring belongs to `control`; a second call places it anew.
    static FocusRing* attach(QWidget& control, QWidget& outline, qreal radius,
                             Placement placement = Placement::outside);
    // The ring `control` wears already, or else a new one as attach() makes it: how the style
    // gives a ring to a control that has none of its own.
    static FocusRing* wear(QWidget& control, QWidget& outline, qreal radius,
                           Placement placement = Placement::outside);
    // The ring `control` wears, or null.
    static FocusRing* of(const QWidget& control);

    ~FocusRing() override;

    QWidget* outline() const { return outline_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class FocusInputWatch;

    FocusRing(QWidget& control, QWidget& outline, qreal radius, Placement placement);

    // Shows, places or hides the ring.
    void follow();
    QWidget* holder() const;
    // The ring's rectangle in the outline's coordinates.
    QRect ringRect() const;
    void stopWatching();

    QPointer<QWidget> control_;
    QPointer<QWidget> outline_;
    qreal radius_;
    Placement placement_;
    QPointer<QWidget> ring_;
    // The ancestors between the outline and the ring's holder, whose moves move the outline.
    std::vector<QPointer<QWidget>> watched_;
};

}  // namespace lexmoor::app::design
