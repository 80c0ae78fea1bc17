#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <optional>

class QComboBox;
class QPainter;
class QScrollArea;

namespace lexmoor::app::design {

// The one translucent surface of the interface: cards, panels, fields, pickers, small controls,
// tab bars and branded buttons. There is no backdrop blur on this desktop, so the surface is a
// translucent fill of the palette's base colour with a 1-px border inside its edge in the
// palette's text colour at 8 %. A tint, when given, fills instead at 90 %. No clip, no shadow:
// callers pad their content themselves.
//
// Paints the fill of the surface in `rect` (a continuous rounded rectangle of `cornerRadius`).
void paintGlassFill(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                    const QPalette& palette, const std::optional<QColor>& tint = std::nullopt);
// Paints the border of the surface, inside the edge of `rect`.
void paintGlassBorder(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                      const QPalette& palette);
// Both: the fill, then the border over it. For surfaces painted in one pass (no child widgets).
void paintGlassSurface(QPainter& painter, const QRectF& rect, qreal cornerRadius,
                       const QPalette& palette, const std::optional<QColor>& tint = std::nullopt);

// A container widget drawn as a glass surface over its whole rectangle, with the border above
// its children (children that reach the edge stay visible under the hairline). It adds no
// margins of its own; give it a layout with the padding the caller's design asks for.
class GlassSurface : public QWidget {
    Q_OBJECT

  public:
    explicit GlassSurface(qreal cornerRadius = 14, std::optional<QColor> tint = std::nullopt,
                          QWidget* parent = nullptr);

    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);
    const std::optional<QColor>& tint() const { return tint_; }
    void setTint(std::optional<QColor> tint);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;

  private:
    qreal cornerRadius_;
    std::optional<QColor> tint_;
    QPointer<QWidget> border_;  // the hairline, a child kept above the others
};

// The three form recipes. Each makes `control` frameless and transparent (glassControl only a
// date, time or number field; other prepared controls keep what they are), wraps it in a
// GlassSurface of radius 8 with the recipe's padding, and returns the surface (parented to
// `parent`; the control is reparented into it). The control's keyboard focus ring goes around
// the surface (FocusRing); a list's shows on its current row instead.
//   glassField:   text fields and editors, 10 px left and right, 7 top and bottom (+20 × 14)
//   glassPicker:  menu pickers,            10 px left and right, 4 top and bottom (+20 × 8)
//   glassControl: prepared controls (date pickers, steppers), 10 / 4 (+20 × 8); beyond a
//                 field's frame, changes nothing but padding and surface.
// A picker, or a date, time or number field under glassControl, is never shorter than a text
// field in its glass, so the controls of one row share one height; a date or date-time field
// is never narrower than the text of its widest moment (its display format, locale and range
// as they are when wrapped) beside its button.
GlassSurface* glassField(QWidget* control, QWidget* parent = nullptr);
GlassSurface* glassPicker(QComboBox* picker, QWidget* parent = nullptr);
GlassSurface* glassControl(QWidget* control, QWidget* parent = nullptr);

// Lets what lies behind `control` show through: no base or button fill of its own. Only those
// two roles are fixed (to transparent), so its text still follows the scheme in force, as a
// style sheet's background would not let it.
void clearBackground(QWidget& control);

// Puts `content` in `area` with what lies behind the area showing through both. Only after
// QScrollArea::setWidget() can that be said: it makes its widget fill itself with the flat
// window colour.
void setSeeThroughContent(QScrollArea& area, QWidget* content);

}  // namespace lexmoor::app::design
