#pragma once

#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

namespace lexmoor::app::design {

// The keyboard focus ring of every control: a 2 px band in the ring colour (focusRingColour)
// 1 px outside the edge of what the writer sees of the control, with that pixel of page left
// between them. Outside the control it reads over whatever the control is filled with (the
// accent of a prominent button or of a switch that is on) and against the page around it.
// Shown only while the control shows keyboard focus (showsFocusRing).
//
// The ring lies outside the control, so it is a widget of its own over the nearest ancestor
// with room for it, following the control as it moves; it never takes the mouse. A scroll
// area that fills its page has no room around it: its ring lies inside its edge.
class FocusRing final : public QObject {
    Q_OBJECT

  public:
    enum class Placement { outside, inside };

    // How far the ring reaches beyond the outline on every side: the gap, then the band.
    // Whatever clips a control (a scroll area's list) keeps this much room around it.
    static constexpr int kReach = 3;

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
