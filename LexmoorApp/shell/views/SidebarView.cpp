#include "shell/views/SidebarView.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "design/ControlStyle.h"
#include "design/FocusRing.h"
#include "design/Painting.h"
#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "shell/Navigation.h"
#include "shell/views/HubView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

constexpr int kHubRole = Qt::UserRole;
constexpr int kGroupHeight = 28;
// A hub row keeps room for the focus ring around its pill on every side, so that the ring
// lies inside the row the view repaints and the viewport never cuts it, and rings the row's
// whole edge.
constexpr int kRowHeight = 32;
constexpr int kPillInset = design::FocusRing::kReach;
// How far the pills sit from the column's edges; the rows stop short of them by the ring's room.
constexpr int kColumnInset = 8;
constexpr qreal kPillRadius = 6;
constexpr int kGlyphSize = 16;
constexpr int kMarkSide = 32;

bool isHubRow(const QModelIndex& index) {
    return index.isValid() && index.data(kHubRole).isValid();
}

// Rows as a desktop sidebar draws them: small faded group titles, hub rows with a glyph, the
// selected one on an accent pill. The current row, while the keyboard has put the focus on
// the list, wears the controls' one ring around its pill, a pixel of sidebar between them.
class HubRowDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {option.rect.width(), isHubRow(index) ? kRowHeight : kGroupHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = option.palette;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!isHubRow(index)) {
            const QRectF row = QRectF(option.rect).adjusted(kPillInset, 1, -kPillInset, -1);
            QFont font = design::font(design::TextStyle::caption);
            font.setWeight(QFont::Bold);
            painter->setFont(font);
            painter->setPen(design::Theme::secondaryText(palette));
            painter->drawText(row.adjusted(8, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, text);
            painter->restore();
            return;
        }
        constexpr int ringRoom = design::FocusRing::kReach;
        const QRectF row = QRectF(option.rect).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor ink = palette.color(QPalette::WindowText);
        if (selected) {
            painter->fillPath(design::continuousRoundedRect(row, kPillRadius),
                              design::Theme::accent());
            ink = Qt::white;
        } else if (option.state.testFlag(QStyle::State_MouseOver)) {
            painter->fillPath(design::continuousRoundedRect(row, kPillRadius),
                              design::Theme::primary(palette, 0.06));
        }
        if (option.state.testFlag(QStyle::State_HasFocus) && option.widget != nullptr &&
            design::showsFocusRing(*option.widget)) {
            design::paintFocusRing(*painter, row.adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom),
                                   kPillRadius + ringRoom, palette);
        }
        const auto hub = static_cast<Hub>(index.data(kHubRole).toInt());
        const QRectF glyph(row.left() + 8, row.center().y() - kGlyphSize / 2.0, kGlyphSize,
                           kGlyphSize);
        design::SymbolCatalogue::paint(*painter, symbol(hub), glyph,
                                       selected ? ink : design::Theme::accent());
        painter->setFont(design::font(design::TextStyle::body));
        painter->setPen(ink);
        painter->drawText(row.adjusted(8 + kGlyphSize + 8, 0, -4, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};

}  // namespace

HubList::HubList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("hubList"));
    setAccessibleName(QStringLiteral("Sidebar"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(kColumnInset - kPillInset, 0, kColumnInset - kPillInset, 0);
    setMouseTracking(true);
    setItemDelegate(new HubRowDelegate(this));
    // The column's gradient shows through. Only the base role is set here, so every other
    // colour still follows the window's appearance.
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    for (const SidebarGroup& group : sidebarGroups) {
        auto* header = new QListWidgetItem(qt(std::string(group.title)), this);
        header->setFlags(Qt::ItemIsEnabled);
        for (const Hub hub : group.hubs) {
            auto* row = new QListWidgetItem(qt(std::string(title(hub))), this);
            row->setData(kHubRole, static_cast<int>(hub));
            row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            row->setToolTip(row->text());
        }
    }
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!highlighting_) {
            Q_EMIT picked(highlighted());
        }
    });
}

QListWidgetItem* HubList::item(Hub hub) const {
    for (int row = 0; row < count(); ++row) {
        QListWidgetItem* candidate = QListWidget::item(row);
        const QVariant value = candidate->data(kHubRole);
        if (value.isValid() && static_cast<Hub>(value.toInt()) == hub) {
            return candidate;
        }
    }
    return nullptr;
}

Hub HubList::highlighted() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return Hub::daily;
    }
    return static_cast<Hub>(selected.front()->data(kHubRole).toInt());
}

void HubList::highlight(Hub hub) {
    highlighting_ = true;
    setCurrentItem(item(hub), QItemSelectionModel::ClearAndSelect);
    highlighting_ = false;
}

void HubList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // The view reports a row only when the current row moves while it has the focus; on
    // arrival the toolkit reports the list itself, once this handler has returned. The row's
    // report comes after it, so a screen reader says the hub rather than "list".
    QMetaObject::invokeMethod(this, &HubList::reportFocusOnCurrentRow, Qt::QueuedConnection);
}

void HubList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && isHubRow(currentIndex())) {
        Q_EMIT entered();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void HubList::mousePressEvent(QMouseEvent* event) {
    // A heading takes no click: the keyboard's row would move onto it, and a screen reader
    // would hear the heading as where the focus is.
    const QModelIndex pressed = indexAt(event->position().toPoint());
    if (pressed.isValid() && !isHubRow(pressed)) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void HubList::reportFocusOnCurrentRow() {
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !QAccessible::isActive()) {
        return;
    }
    // A list's accessible children are its rows, in order.
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current.row());
    QAccessible::updateAccessibility(&focus);
}

QModelIndex HubList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QListWidget::moveCursor(action, modifiers);
    if (!moved.isValid() || isHubRow(moved)) {
        return moved;
    }
    // A header takes no press: the key goes on to the hub row beyond it, else (at either end
    // of the list) back to the nearest one.
    const bool down = action == MoveDown || action == MoveNext || action == MoveRight ||
                      action == MovePageDown || action == MoveHome;
    for (const int step : {down ? 1 : -1, down ? -1 : 1}) {
        for (int row = moved.row(); row >= 0 && row < count(); row += step) {
            const QModelIndex candidate = model()->index(row, 0, rootIndex());
            if (isHubRow(candidate)) {
                return candidate;
            }
        }
    }
    return currentIndex();
}

QItemSelectionModel::SelectionFlags HubList::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // Only a hub row can be selected, and selecting it always replaces the selection: no
    // modifier or click beside the rows leaves the list without one.
    if (!isHubRow(index)) {
        return QItemSelectionModel::NoUpdate;
    }
    if (event != nullptr && event->type() == QEvent::MouseMove) {
        return QItemSelectionModel::NoUpdate;
    }
    return QItemSelectionModel::ClearAndSelect;
}

SidebarView::SidebarView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state), list_(new HubList(this)) {
    setObjectName(QStringLiteral("sidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("sidebarHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    // The mark's widget carries its shadow's margin; the layout measures from the tile.
    const QMargins shadow = design::QuorvaneMark::margins(kMarkSide);
    headerLayout->setContentsMargins(14 - shadow.left(), 12 - shadow.top(), 14,
                                     12 - shadow.bottom());
    headerLayout->setSpacing(0);
    headerLayout->addWidget(new design::QuorvaneMark(kMarkSide, header), 0, Qt::AlignVCenter);
    headerLayout->addSpacing(10 - shadow.right());
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    auto* name = new QLabel(QStringLiteral("Quorvane"), header);
    name->setTextFormat(Qt::PlainText);
    name->setObjectName(QStringLiteral("sidebarTitle"));
    design::applyTextStyle(*name, design::TextStyle::headline);
    texts->addWidget(name);
    auto* tagline = new QLabel(QStringLiteral("writing tracker"), header);
    tagline->setTextFormat(Qt::PlainText);
    tagline->setObjectName(QStringLiteral("sidebarTagline"));
    design::applyTextStyle(*tagline, design::TextStyle::caption2, design::TextTone::secondary);
    texts->addWidget(tagline);
    headerLayout->addLayout(texts);
    headerLayout->addStretch(1);
    layout->addWidget(header);
    layout->addWidget(list_, 1);

    connect(list_, &HubList::picked, this, [this](Hub chosen) {
        if (state_.isNull()) {
            return;
        }
        const SidebarSection current = state_->selectedSection();
        // Choosing the hub already shown keeps its section and writes nothing.
        if (hub(current) != chosen) {
            state_->setSelectedSection(sectionForChosenHub(current, chosen));
        }
    });
    connect(list_, &HubList::entered, this, [this] {
        // The window holds one hub view, or an author page in its place.
        auto* shown = window()->findChild<HubView*>();
        if (shown == nullptr || !shown->enter()) {
            focusNextChild();
        }
    });
    connect(&state, &AppState::selectedSectionChanged, this, &SidebarView::follow);
    follow();
}

void SidebarView::follow() {
    if (!state_.isNull()) {
        list_->highlight(hub(state_->selectedSection()));
    }
}

void SidebarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(rect(), design::Theme::sidebarGradient());
}

}  // namespace lexmoor::app::views
