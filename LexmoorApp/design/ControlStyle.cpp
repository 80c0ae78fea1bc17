#include "design/ControlStyle.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTextEdit>
#include <algorithm>
#include <string_view>

#include "design/ButtonReturn.h"
#include "design/CalendarLook.h"
#include "design/DateRangeMenu.h"
#include "design/FocusFirst.h"
#include "design/FocusRing.h"
#include "design/LineEditAccessible.h"
#include "design/Painting.h"
#include "design/PickerAccessible.h"
#include "design/PickerList.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

constexpr int kScrollBarExtent = 10;
constexpr int kScrollThumbMinimum = 24;
constexpr qreal kThumbThickness = 6;
constexpr qreal kThumbActiveThickness = 8;
// The corner radius a ring takes around a button that has none of its own: the glass fields'.
constexpr qreal kButtonRingRadius = 8;

bool takesWheelOnlyWithFocus(const QWidget& widget) {
    if (qobject_cast<const QScrollBar*>(&widget) != nullptr) {
        return false;
    }
    return qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr;
}

// An unfocused control ignores the wheel; Qt then offers it to the control's parents, and the
// scroll area around them scrolls.
class WheelGuard final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

// A picker's list is a window of its own, and a window inherits no palette: it would show the
// application's scheme over a window the writer set to the other. It takes the scheme of the
// picker's window each time it opens.
class PopupScheme final : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* popup = static_cast<QWidget*>(watched);
            if (const QWidget* picker = popup->parentWidget()) {
                popup->setPalette(picker->window()->palette());
                // A date field's calendar: the design's colours, in that scheme.
                if (auto* calendar = popup->findChild<QCalendarWidget*>()) {
                    dressCalendar(*calendar, picker->window()->palette());
                }
            }
        }
        return false;
    }
};

// The list of a picker, the calendar of a date field, the menu of the date-range picker.
bool isPickerPopup(const QWidget& widget) {
    const QWidget* owner = widget.parentWidget();
    return widget.isWindow() && owner != nullptr &&
           (qobject_cast<const QComboBox*>(owner) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(owner) != nullptr ||
            qobject_cast<const DateRangeMenu*>(owner) != nullptr);
}

// The width an item needs to be drawn whole. A picker's list draws its items as menu items,
// and that delegate sizes an item from the rectangle it is offered rather than from its text
// (Fusion then elides the text in the middle): offered its text's width, it adds the check
// column and margins around it. A plain item delegate sizes from the text itself.
int itemWidth(const QComboBox& picker, const QAbstractItemView& view, const QModelIndex& index) {
    const QString text = index.data(Qt::DisplayRole).toString();
    int advance = std::max(picker.fontMetrics().horizontalAdvance(text),
                           view.fontMetrics().horizontalAdvance(text));
    if (!index.data(Qt::DecorationRole).isNull()) {
        advance += picker.iconSize().width() + 4;
    }
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.font = view.font();
    option.decorationSize = picker.iconSize();
    option.rect = QRect(0, 0, advance, view.fontMetrics().height());
    const QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index);
    const int offered = delegate != nullptr ? delegate->sizeHint(option, index).width() : 0;
    return std::max({advance, offered, view.sizeHintForIndex(index).width()});
}

// As wide as the list needs to show its widest item whole.
int popupWidth(const QComboBox& picker) {
    const QAbstractItemView* view = picker.view();
    int widest = view->sizeHintForColumn(picker.modelColumn());
    if (const QAbstractItemModel* model = picker.model()) {
        for (int row = 0; row < model->rowCount(picker.rootModelIndex()); ++row) {
            widest = std::max(widest, itemWidth(picker, *view,
                                                model->index(row, picker.modelColumn(),
                                                             picker.rootModelIndex())));
        }
    }
    int width = widest + 2 * view->frameWidth();
    if (const QWidget* container = view->parentWidget()) {
        if (const auto* frame = qobject_cast<const QFrame*>(container)) {
            width += 2 * frame->frameWidth();
        }
        if (const QLayout* layout = container->layout()) {
            const QMargins margins = layout->contentsMargins();
            width += margins.left() + margins.right();
        }
    }
    if (picker.count() > picker.maxVisibleItems()) {
        width += view->verticalScrollBar()->sizeHint().width();
    }
    return width;
}

QRect scrollBarPart(const QStyleOptionSlider& bar, QStyle::SubControl sub) {
    const QRect area = bar.rect;
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? area.width() : area.height();
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int thumb = length;
    if (range > 0) {
        thumb = static_cast<int>(qint64(bar.pageStep) * length / (range + bar.pageStep));
        thumb = std::clamp(thumb, std::min(kScrollThumbMinimum, length), length);
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                      length - thumb, bar.upsideDown);
    auto span = [&](int from, int extent) {
        return horizontal ? QRect(area.x() + from, area.y(), extent, area.height())
                          : QRect(area.x(), area.y() + from, area.width(), extent);
    };
    switch (sub) {
        case QStyle::SC_ScrollBarGroove:
            return area;
        case QStyle::SC_ScrollBarSlider:
            return span(start, thumb);
        case QStyle::SC_ScrollBarSubPage:
            return span(0, start);
        case QStyle::SC_ScrollBarAddPage:
            return span(start + thumb, length - start - thumb);
        default:
            // No arrow buttons, and no first or last buttons.
            return {};
    }
}

// The parts of a glass field: the text, and the button column at its trailing edge (split in
// halves for the arrows of a spin box, whole for the calendar's drop-down). A field that opens
// a calendar is drawn and hit-tested as an editable combo box, the others as spin boxes.
QRect glassFieldPart(const QStyleOptionComplex& option, QStyle::ComplexControl control,
                     QStyle::SubControl sub, bool buttons) {
    const QRect area = option.rect;
    const int column = buttons ? std::min(kFieldButtonWidth, area.width()) : 0;
    const QRect text(area.x(), area.y(), area.width() - column, area.height());
    const QRect button(area.right() - column + 1, area.y(), column, area.height());
    const int upper = area.height() / 2;
    QRect part;
    if (control == QStyle::CC_ComboBox) {
        switch (sub) {
            case QStyle::SC_ComboBoxFrame:
                part = area;
                break;
            case QStyle::SC_ComboBoxEditField:
                part = text;
                break;
            case QStyle::SC_ComboBoxArrow:
                part = button;
                break;
            default:
                return {};
        }
    } else {
        switch (sub) {
            case QStyle::SC_SpinBoxFrame:
                part = area;
                break;
            case QStyle::SC_SpinBoxEditField:
                part = text;
                break;
            case QStyle::SC_SpinBoxUp:
                part = QRect(button.x(), button.y(), button.width(), upper);
                break;
            case QStyle::SC_SpinBoxDown:
                part =
                    QRect(button.x(), button.y() + upper, button.width(), button.height() - upper);
                break;
            default:
                return {};
        }
    }
    return QStyle::visualRect(option.direction, area, part);
}

void paintGlassField(const QStyleOptionComplex& option, QStyle::ComplexControl control,
                     QPainter& painter, bool buttons) {
    if (!buttons) {
        return;
    }
    const bool enabled = option.state & QStyle::State_Enabled;
    QColor ink = Theme::secondaryText(option.palette);
    if (!enabled) {
        ink.setAlphaF(ink.alphaF() * 0.5f);
    }
    const auto paintButton = [&](QStyle::SubControl sub, std::string_view symbol, qreal side) {
        const QRectF part = glassFieldPart(option, control, sub, buttons);
        if (enabled && (option.activeSubControls & sub) &&
            (option.state & (QStyle::State_Sunken | QStyle::State_MouseOver))) {
            const qreal strength = (option.state & QStyle::State_Sunken) ? 0.14 : 0.07;
            painter.fillPath(continuousRoundedRect(part.adjusted(1, 2, -1, -2), 4),
                             Theme::primary(option.palette, strength));
        }
        // The glyphs fill about half their box: a box a little taller than a half of the
        // button column still draws each arrow inside its own half.
        const qreal size = std::min(side, part.width());
        SymbolCatalogue::paint(
            painter, symbol,
            QRectF(part.center().x() - size / 2, part.center().y() - size / 2, size, size), ink);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (control == QStyle::CC_ComboBox) {
        paintButton(QStyle::SC_ComboBoxArrow, "chevron.down", 16);
    } else {
        paintButton(QStyle::SC_SpinBoxUp, "chevron.up", 14);
        paintButton(QStyle::SC_SpinBoxDown, "chevron.down", 14);
    }
    painter.restore();
}

bool showsButtons(const QWidget* widget) {
    const auto* field = qobject_cast<const QAbstractSpinBox*>(widget);
    return field != nullptr && field->buttonSymbols() != QAbstractSpinBox::NoButtons;
}

// The check mark of a checked menu item, centred in the column the style keeps before the
// text (its margin, then at least 21 px or the widest icon, or 79 % of the item's height), in
// the item's text colour (its colour group follows the item's state).
void paintMenuCheck(QPainter& painter, const QStyleOptionMenuItem& item) {
    constexpr int kCheckColumnOffset = 4;
    const int column =
        std::max({static_cast<int>(item.rect.height() * 0.79), item.maxIconWidth, 21});
    const qreal side = PickerList::checkSide(item.font);
    const QRectF place(item.rect.left() + kCheckColumnOffset + (column - side) / 2,
                       item.rect.center().y() + 0.5 - side / 2, side, side);
    const QColor ink = item.palette.color(QPalette::Text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    SymbolCatalogue::paint(
        painter, "checkmark",
        QRectF(QStyle::visualRect(item.direction, item.rect, place.toAlignedRect())), ink);
    painter.restore();
}

}  // namespace

bool isGlassField(const QWidget* widget) {
    const auto* field = qobject_cast<const QAbstractSpinBox*>(widget);
    return field != nullptr && !field->hasFrame();
}

ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      wheelGuard_(new WheelGuard(this)),
      popupScheme_(new PopupScheme(this)) {}

QStyle* makeApplicationStyle() {
    // The style is where every control's manners are set; what a screen reader hears of a
    // field as the focus moves is one of them.
    FocusFirst::install();
    PickerAccessible::install();
    LineEditAccessible::install();
    return new ControlStyle();
}

int ControlStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    switch (metric) {
        case PM_ScrollBarExtent:
            return kScrollBarExtent;
        case PM_ScrollBarSliderMin:
            return kScrollThumbMinimum;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

QRect ControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl sub, const QWidget* widget) const {
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            return scrollBarPart(*bar, sub);
        }
    }
    // A date field with a calendar is drawn and hit-tested as an editable combo box.
    if ((control == CC_SpinBox || (control == CC_ComboBox && sub != SC_ComboBoxListBoxPopup)) &&
        isGlassField(widget)) {
        return glassFieldPart(*option, control, sub,
                              control == CC_ComboBox || showsButtons(widget));
    }
    QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
    if (control == CC_ComboBox && sub == SC_ComboBoxListBoxPopup) {
        if (const auto* picker = qobject_cast<const QComboBox*>(widget)) {
            rect.setWidth(std::max(rect.width(), popupWidth(*picker)));
        }
    }
    return rect;
}

void ControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    if ((control == CC_SpinBox || control == CC_ComboBox) && isGlassField(widget)) {
        paintGlassField(*option, control, *painter, control == CC_ComboBox || showsButtons(widget));
        return;
    }
    // A calendar's month opens its menu on a click, as the year opens its field: the menu
    // arrow between the month and the year would only read as a stray mark.
    if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        control == CC_ToolButton && button != nullptr && widget != nullptr &&
        widget->objectName() == QLatin1String("qt_calendar_monthbutton")) {
        QStyleOptionToolButton plain = *button;
        plain.features &= ~QStyleOptionToolButton::HasMenu;
        QProxyStyle::drawComplexControl(control, &plain, painter, widget);
        return;
    }
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || bar == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    if (bar->maximum <= bar->minimum) {
        return;
    }
    const bool active =
        (bar->state & State_MouseOver) ||
        ((bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider));
    const qreal thickness = active ? kThumbActiveThickness : kThumbThickness;
    const QRectF slot = scrollBarPart(*bar, SC_ScrollBarSlider);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const QRectF thumb = horizontal ? QRectF(slot.left() + 2, slot.center().y() - thickness / 2,
                                             slot.width() - 4, thickness)
                                    : QRectF(slot.center().x() - thickness / 2, slot.top() + 2,
                                             thickness, slot.height() - 4);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(continuousRoundedRect(thumb, thickness / 2),
                      Theme::primary(bar->palette, active ? 0.45 : 0.28));
    painter->restore();
}

void ControlStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || item == nullptr ||
        item->menuItemType == QStyleOptionMenuItem::Separator) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
    QStyleOptionMenuItem lit(*item);
    if (qobject_cast<const QMenu*>(widget) == nullptr) {
        // A list drawn with menu items: white text on the plain accent reads at only 3.6:1.
        if (selected) {
            lit.palette.setColor(QPalette::Highlight, PickerList::highlight(item->palette));
            lit.palette.setColor(QPalette::HighlightedText,
                                 PickerList::highlightedText(item->palette));
        }
        QProxyStyle::drawControl(element, &lit, painter, widget);
        return;
    }
    // A menu's items are the pickers' rows: the rounded highlight inside the menu's sides, and
    // a check mark, not a radio dot or a box, beside a checked item (an item with an icon keeps
    // the style's sunken icon for it).
    if (selected) {
        PickerList::paintHighlight(*painter, item->rect, item->palette);
        const QColor ink = PickerList::highlightedText(item->palette);
        lit.state &= ~State_Selected;
        for (const QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            lit.palette.setColor(role, ink);
        }
    }
    const bool markable =
        item->checkType != QStyleOptionMenuItem::NotCheckable && item->icon.isNull();
    if (markable) {
        // The check column stays: the style keeps it for every item of a menu with checks.
        lit.checkType = QStyleOptionMenuItem::NotCheckable;
    }
    QProxyStyle::drawControl(element, &lit, painter, widget);
    if (markable && item->checked) {
        paintMenuCheck(*painter, lit);
    }
}

void ControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    if (widget == nullptr || option == nullptr || !(option->state & State_HasFocus) ||
        FocusRing::of(*widget) == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A control that wears the ring shows its focus by it alone: neither Fusion's focus frame
    // nor the highlighted outline it gives a focused push button's bevel or a check box. The
    // option is the caller's own, lent without its focus for this one drawing: styles pass
    // options on sliced to their base while keeping the derived kind's tag, so a copy could
    // not be trusted to be of the kind it claims, and callers make their options as locals.
    if (element == PE_FrameFocusRect) {
        return;
    }
    auto& lent = const_cast<QStyleOption&>(*option);
    lent.state &= ~State_HasFocus;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    lent.state |= State_HasFocus;
}

void ControlStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (widget == nullptr) {
        return;
    }
    // The design's own controls take their ring as they are made, before the style sees them.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        FocusRing::wear(*button, *button, kButtonRingRadius);
        pressOnReturn(*button);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(widget);
               area != nullptr && qobject_cast<QAbstractItemView*>(widget) == nullptr) {
        // A page's scroll area reached by Tab (to scroll it by the keys) fills the page: there
        // is no room around it, so its ring lies inside its edge.
        FocusRing::wear(*area, *area, 0, FocusRing::Placement::inside);
        // A click on a page's blank space is no request to scroll it by the keys; text (an
        // editor, a post's body) takes the focus by a click, to type in it or select from it.
        if (qobject_cast<QTextEdit*>(widget) == nullptr &&
            qobject_cast<QPlainTextEdit*>(widget) == nullptr &&
            (area->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
            area->setFocusPolicy(Qt::TabFocus);
        }
    }
    if (takesWheelOnlyWithFocus(*widget)) {
        // Wheel focus would let the wheel take the focus it then needs.
        if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) {
            widget->setFocusPolicy(Qt::StrongFocus);
        }
        widget->installEventFilter(wheelGuard_);
    } else if (isPickerPopup(*widget)) {
        widget->installEventFilter(popupScheme_);
    }
    if (auto* picker = qobject_cast<QComboBox*>(widget)) {
        PickerList::attach(*picker);
        PickerAccessible::attach(*picker);
    }
}

void ControlStyle::unpolish(QWidget* widget) {
    if (widget != nullptr) {
        widget->removeEventFilter(wheelGuard_);
        widget->removeEventFilter(popupScheme_);
    }
    QProxyStyle::unpolish(widget);
}

}  // namespace lexmoor::app::design
