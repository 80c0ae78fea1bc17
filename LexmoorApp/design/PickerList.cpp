#include "design/PickerList.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtMath>
#include <algorithm>

#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::design {

namespace {

// The highlight stands this far inside the list's sides, rounded, as a desktop menu's does.
constexpr qreal kPickerRowInset = 4;
// Between the highlight's edge and what it holds, and between the check, the icon and the text.
constexpr qreal kPickerRowPadding = 6;
constexpr qreal kPickerRowGap = 6;
constexpr qreal kPickerRowVerticalPadding = 4;
constexpr qreal kPickerHighlightRadius = 5;
constexpr int kPickerSeparatorHeight = 9;

// Qt marks a separator row (QComboBox::insertSeparator) by this role.
bool isPickerSeparator(const QModelIndex& index) {
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

QFont pickerRowFont(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant font = index.data(Qt::FontRole);
    return font.isValid() && font.canConvert<QFont>() ? qvariant_cast<QFont>(font) : option.font;
}

// The check column is a symbol's box beside text of the row's font.
qreal pickerCheckSide(const QFont& font) {
    return SymbolCatalogue::boxForFont(QFontInfo(font).pixelSize());
}

// A row's icon, or a swatch for a colour: what a picker's items may carry.
QIcon pickerRowIcon(const QModelIndex& index, QSize size) {
    const QVariant decoration = index.data(Qt::DecorationRole);
    switch (decoration.typeId()) {
        case QMetaType::QIcon:
            return qvariant_cast<QIcon>(decoration);
        case QMetaType::QPixmap:
            return QIcon(qvariant_cast<QPixmap>(decoration));
        case QMetaType::QImage:
            return QIcon(QPixmap::fromImage(qvariant_cast<QImage>(decoration)));
        case QMetaType::QColor: {
            QPixmap swatch(size);
            swatch.fill(qvariant_cast<QColor>(decoration));
            return QIcon(swatch);
        }
        default:
            return {};
    }
}

QSize pickerIconSize(const QStyleOptionViewItem& option) {
    return option.decorationSize.isValid() ? option.decorationSize : QSize(16, 16);
}

QColor pickerMix(const QColor& from, const QColor& to, float shift) {
    const auto mix = [shift](float a, float b) { return a + (b - a) * shift; };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()));
}

bool isDarkList(const QPalette& palette) {
    return palette.color(QPalette::Base).lightnessF() < 0.5;
}

QString mannersName() {
    return QStringLiteral("pickerListManners");
}

// The desktop menu's manners of an open list: it is named as it opens; the highlight goes with
// the pointer, so none stays on a row the pointer has left; and the keys start again from the
// picker's choice. (The list's container selects on Return only a highlighted row.)
class PickerListManners final : public QObject {
  public:
    PickerListManners(QComboBox& picker, QAbstractItemView& view)
        : QObject(&view), picker_(&picker), view_(&view) {
        setObjectName(mannersName());
        view.installEventFilter(this);
        view.viewport()->installEventFilter(this);
        if (QWidget* popup = view.window(); popup != &view && popup != picker.window()) {
            popup_ = popup;
            popup->installEventFilter(this);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (picker_.isNull() || view_.isNull()) {
            return false;
        }
        switch (event->type()) {
            case QEvent::Show:
                if (watched == popup_) {
                    name();
                    keepOnScreen();
                }
                break;
            case QEvent::Move:
            case QEvent::Resize:
                if (watched == popup_ && popup_->isVisible()) {
                    keepOnScreen();
                }
                break;
            case QEvent::FocusIn:
                if (watched == view_) {
                    // After the list itself is reported focused, by the picker's name.
                    QMetaObject::invokeMethod(this, &PickerListManners::reportRow,
                                              Qt::QueuedConnection);
                }
                break;
            case QEvent::Leave:
                if (watched == view_->viewport() || watched == popup_) {
                    letGo();
                }
                break;
            case QEvent::MouseMove:
                if (watched == view_->viewport()) {
                    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                    const QModelIndex under = view_->indexAt(at);
                    if (!under.isValid() || isPickerSeparator(under) ||
                        !(under.flags() & Qt::ItemIsEnabled)) {
                        letGo();
                    }
                }
                break;
            case QEvent::KeyPress:
                if (watched == view_ && startsFromChoice(*static_cast<QKeyEvent*>(event))) {
                    return true;
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void name() {
        const QString spoken = PickerList::spokenName(*picker_);
        view_->setAccessibleName(spoken);
        if (popup_ != nullptr) {
            popup_->setAccessibleName(spoken);
        }
    }

    // Qt keeps the list on the screen where it places it, then may make it taller by a scroll
    // bar's height (when a row is a pixel wider than the list) below the screen's edge: the list
    // goes back inside the screen the picker is on, above a panel as well.
    void keepOnScreen() {
        if (fitting_) {
            return;
        }
        const QScreen* screen =
            QGuiApplication::screenAt(picker_->mapToGlobal(picker_->rect().center()));
        if (screen == nullptr) {
            screen = picker_->screen();
        }
        const QRect area = screen->availableGeometry();
        const QRect placed = popup_->geometry();
        if (area.contains(placed)) {
            return;
        }
        QRect fitted(placed.topLeft(), placed.size().boundedTo(area.size()));
        if (fitted.bottom() > area.bottom()) {
            fitted.moveBottom(area.bottom());
        }
        if (fitted.top() < area.top()) {
            fitted.moveTop(area.top());
        }
        if (fitted.right() > area.right()) {
            fitted.moveRight(area.right());
        }
        if (fitted.left() < area.left()) {
            fitted.moveLeft(area.left());
        }
        fitting_ = true;
        popup_->setGeometry(fitted);
        fitting_ = false;
    }

    // The list takes the focus with its current row already set, so it reports no row: a
    // screen reader would say the list and not the row it opens on.
    void reportRow() {
        if (view_.isNull() || !view_->hasFocus() || !view_->currentIndex().isValid() ||
            !QAccessible::isActive()) {
            return;
        }
        QAccessibleEvent focus(view_.data(), QAccessible::Focus);
        focus.setChild(view_->currentIndex().row());
        QAccessible::updateAccessibility(&focus);
    }

    void letGo() {
        if (!view_->isVisible() || !view_->currentIndex().isValid()) {
            return;
        }
        view_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
        view_->viewport()->update();
    }

    // With no row highlighted, an arrow key highlights the picker's choice rather than the
    // list's first row.
    bool startsFromChoice(const QKeyEvent& key) {
        if ((key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) ||
            (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            view_->currentIndex().isValid() || picker_->currentIndex() < 0) {
            return false;
        }
        const QModelIndex choice = picker_->model()->index(
            picker_->currentIndex(), picker_->modelColumn(), picker_->rootModelIndex());
        if (!choice.isValid()) {
            return false;
        }
        view_->setCurrentIndex(choice);
        view_->scrollTo(choice);
        return true;
    }

    QPointer<QComboBox> picker_;
    QPointer<QAbstractItemView> view_;
    QWidget* popup_ = nullptr;
    bool fitting_ = false;
};

QString withoutMnemonic(QString text) {
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

}  // namespace

QString PickerList::spokenName(const QComboBox& picker) {
    if (!picker.accessibleName().isEmpty()) {
        return picker.accessibleName();
    }
    // Qt looks for a label only among the picker's siblings; a glass picker stands in its own
    // surface, its label beside the surface.
    for (const QLabel* label : picker.window()->findChildren<QLabel*>()) {
        const QWidget* buddy = label->buddy();
        if (buddy != nullptr && (buddy == &picker || buddy->focusProxy() == &picker)) {
            return withoutMnemonic(label->text());
        }
    }
    return {};
}

void PickerList::attach(QComboBox& picker) {
    // view() makes the list now if it is not there yet: made later, it would take Qt's rows.
    QAbstractItemView* view = picker.view();
    if (view->findChild<QObject*>(mannersName(), Qt::FindDirectChildrenOnly) == nullptr) {
        new PickerListManners(picker, *view);
        // The list is as wide as its widest row (the style sees to it) and a row too wide for
        // the screen is shortened: a scroll bar across it would only make it taller.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    const QAbstractItemDelegate* current = view->itemDelegate();
    if (qobject_cast<const PickerList*>(current) != nullptr) {
        return;
    }
    // Only Qt's own rows are replaced (the menu rows of a list that pops up as a menu, the
    // plain rows of one that drops down).
    if (current != nullptr) {
        const QByteArray kind = current->metaObject()->className();
        if (kind != "QComboMenuDelegate" && kind != "QComboBoxDelegate") {
            return;
        }
    }
    picker.setItemDelegate(new PickerList(picker));
}

PickerList::PickerList(QComboBox& picker) : QAbstractItemDelegate(&picker), picker_(&picker) {}

bool PickerList::isPickersCurrent(const QModelIndex& index) const {
    // A model of checkable items says itself which are chosen.
    if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
        return check.toInt() == Qt::Checked;
    }
    return picker_ && index.row() == picker_->currentIndex() &&
           index.parent() == picker_->rootModelIndex();
}

void PickerList::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    const QPalette& palette = option.palette;
    const QRectF row(option.rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (isPickerSeparator(index)) {
        const qreal y = std::floor(row.center().y()) + 0.5;
        painter->setPen(QPen(Theme::primary(palette, 0.12), 1));
        painter->drawLine(QPointF(row.left() + kPickerRowInset + kPickerRowPadding, y),
                          QPointF(row.right() + 1 - kPickerRowInset - kPickerRowPadding, y));
        painter->restore();
        return;
    }

    const bool enabled =
        (option.state & QStyle::State_Enabled) && (index.flags() & Qt::ItemIsEnabled);
    // The list follows the pointer with its current row, and the arrow keys move it: the one
    // row to show is the current one (selected with it).
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool highlighted = enabled && ((option.state & QStyle::State_Selected) ||
                                         (view != nullptr && view->currentIndex() == index));
    QColor ink = palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (const QVariant foreground = index.data(Qt::ForegroundRole);
        enabled && foreground.canConvert<QBrush>()) {
        ink = qvariant_cast<QBrush>(foreground).color();
    }
    if (highlighted) {
        paintHighlight(*painter, row, palette);
        ink = highlightedText(palette);
    }

    const QFont font = pickerRowFont(option, index);
    const qreal side = pickerCheckSide(font);
    const auto visual = [&](const QRectF& part) {
        return QRectF(QStyle::visualRect(option.direction, option.rect, part.toAlignedRect()));
    };
    qreal x = row.left() + kPickerRowInset + kPickerRowPadding;
    if (isPickersCurrent(index)) {
        SymbolCatalogue::paint(*painter, "checkmark",
                               visual(QRectF(x, row.center().y() - side / 2, side, side)), ink);
    }
    x += side + kPickerRowGap;
    const QSize iconSize = pickerIconSize(option);
    if (const QIcon icon = pickerRowIcon(index, iconSize); !icon.isNull()) {
        const QRectF place(x, row.center().y() - iconSize.height() / 2.0, iconSize.width(),
                           iconSize.height());
        icon.paint(painter, visual(place).toAlignedRect(), Qt::AlignCenter,
                   enabled ? QIcon::Normal : QIcon::Disabled);
        x += iconSize.width() + kPickerRowGap;
    }
    const QRectF text(x, row.top(), row.right() + 1 - kPickerRowInset - kPickerRowPadding - x,
                      row.height());
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(
        visual(text), Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine,
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->restore();
}

QSize PickerList::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (isPickerSeparator(index)) {
        return {0, kPickerSeparatorHeight};
    }
    const QFont font = pickerRowFont(option, index);
    const QFontMetricsF metrics(font);
    const qreal side = pickerCheckSide(font);
    qreal width = 2 * (kPickerRowInset + kPickerRowPadding) + side + kPickerRowGap +
                  metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    qreal content = std::max(metrics.height(), side);
    const QSize iconSize = pickerIconSize(option);
    if (!pickerRowIcon(index, iconSize).isNull()) {
        width += iconSize.width() + kPickerRowGap;
        content = std::max<qreal>(content, iconSize.height());
    }
    return {qCeil(width), qCeil(content + 2 * kPickerRowVerticalPadding)};
}

void PickerList::paintHighlight(QPainter& painter, const QRectF& row, const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(row.adjusted(kPickerRowInset, 0, -kPickerRowInset, 0),
                                           kPickerHighlightRadius),
                     highlight(palette));
    painter.restore();
}

qreal PickerList::checkSide(const QFont& font) {
    return pickerCheckSide(font);
}

QColor PickerList::highlight(const QPalette& palette) {
    const QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    return isDarkList(palette) ? pickerMix(accent, Theme::gold(), 0.4f)
                               : pickerMix(accent, Theme::emberDeep(), 0.5f);
}

QColor PickerList::highlightedText(const QPalette& palette) {
    return isDarkList(palette) ? Theme::charcoal()
                               : palette.color(QPalette::Active, QPalette::HighlightedText);
}

}  // namespace lexmoor::app::design
