#pragma once

#include <QProxyStyle>

class QWidget;

namespace lexmoor::app::design {

// The application's style: Fusion, which draws every control from the palette, with the
// design's manners on top of it:
// - a picker, spin box or slider takes the mouse wheel only while it has focus; otherwise the
//   wheel goes on to what holds it, so a page scrolls past its controls without changing them;
// - a picker's list is at least as wide as its widest item; it, a date field's calendar and
//   the date-range menu wear the colour scheme of the window their control stands in, and the
//   calendar the design's colours (CalendarLook), its month's button without a menu arrow;
// - scroll bars are thin thumbs in the text colour, without arrow buttons;
// - a menu's items are drawn as the rows of the pickers' lists (PickerList): the item under the
//   pointer or the keys on their rounded highlight, whose text reads on it as on the plain
//   accent it does not, and a checked item with a check mark (not a radio dot or a box);
// - a button without a focus ring of its own (a stock push or tool button, a check box, a
//   screen's own button) wears the controls' one ring (FocusRing) in place of Fusion's
//   focus frame and highlighted outline; so does a scroll area reached by Tab (other than a
//   list), inside its edge. A scroll area that only scrolls a page takes the focus by Tab
//   alone: a click on the page's blank space leaves the focus where it was.
class ControlStyle final : public QProxyStyle {
    Q_OBJECT

  public:
    ControlStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

  private:
    QObject* wheelGuard_;
    QObject* popupScheme_;
};

// A date, time or number field inside a glass wrapper: a spin box without its frame. It shows
// only the glass under it, no fill of its own, and its buttons stand in a column of
// kFieldButtonWidth at its trailing edge, drawn as chevrons (up and down, or down alone for
// a field that opens a calendar).
bool isGlassField(const QWidget* widget);
inline constexpr int kFieldButtonWidth = 16;
// What a field's line edit keeps beside its text: 2 px of margin on each side and the caret.
inline constexpr int kFieldTextPadding = 6;

// A new ControlStyle, for QApplication::setStyle (which takes it over).
QStyle* makeApplicationStyle();

}  // namespace lexmoor::app::design
