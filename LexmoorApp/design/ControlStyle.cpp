#include "design/ControlStyle.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <algorithm>

#include "design/DateRangeMenu.h"
#include "design/Painting.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

constexpr int kScrollBarExtent = 10;
constexpr int kScrollThumbMinimum = 24;
constexpr qreal kThumbThickness = 6;
constexpr qreal kThumbActiveThickness = 8;
constexpr qreal kFocusRingWidth = 2;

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

}  // namespace

ControlStyle::ControlStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
      wheelGuard_(new WheelGuard(this)),
      popupScheme_(new PopupScheme(this)) {}

QStyle* makeApplicationStyle() {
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

void ControlStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (widget == nullptr) {
        return;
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
}

void ControlStyle::unpolish(QWidget* widget) {
    if (widget != nullptr) {
        widget->removeEventFilter(wheelGuard_);
        widget->removeEventFilter(popupScheme_);
    }
    QProxyStyle::unpolish(widget);
}

bool showsFocusRing(const QWidget& widget) {
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QPalette& palette,
                    bool onHighlight) {
    const qreal inset = kFocusRingWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(
        QPen(palette.color(onHighlight ? QPalette::HighlightedText : QPalette::Highlight),
             kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset),
                                           std::max<qreal>(0, radius - inset)));
    painter.restore();
}

}  // namespace lexmoor::app::design
