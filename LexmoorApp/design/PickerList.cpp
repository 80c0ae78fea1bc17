#include "design/PickerList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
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

}  // namespace

void PickerList::attach(QComboBox& picker) {
    // view() makes the list now if it is not there yet: made later, it would take Qt's rows.
    const QAbstractItemDelegate* current = picker.view()->itemDelegate();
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
        painter->fillPath(
            continuousRoundedRect(row.adjusted(kPickerRowInset, 0, -kPickerRowInset, 0),
                                  kPickerHighlightRadius),
            highlight(palette));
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
