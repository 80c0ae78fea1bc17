#include "shell/views/SidebarView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "design/QuorvaneMark.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "shell/Navigation.h"
#include "shell/views/DesignBridge.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

constexpr int kHubRole = Qt::UserRole;
constexpr int kGroupHeight = 28;
constexpr int kRowHeight = 30;
constexpr int kGlyphSize = 16;

bool isHubRow(const QModelIndex& index) {
    return index.isValid() && index.data(kHubRole).isValid();
}

// Rows as a desktop sidebar draws them: small faded group titles, hub rows with a glyph, the
// selected one on an accent pill.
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
        const QRectF row = QRectF(option.rect).adjusted(8, 1, -8, -1);
        const QPalette& palette = option.palette;
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!isHubRow(index)) {
            QFont font = design::font(design::TextStyle::caption);
            font.setWeight(QFont::Bold);
            painter->setFont(font);
            painter->setPen(bridge::secondaryText(palette));
            painter->drawText(row.adjusted(8, 0, 0, -4), Qt::AlignLeft | Qt::AlignBottom, text);
            painter->restore();
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        QColor ink = palette.color(QPalette::WindowText);
        if (selected) {
            QPainterPath pill;
            pill.addRoundedRect(row, 6, 6);
            painter->fillPath(pill, design::Theme::accent());
            ink = Qt::white;
        } else if (option.state.testFlag(QStyle::State_MouseOver)) {
            QPainterPath pill;
            pill.addRoundedRect(row, 6, 6);
            QColor hover = palette.color(QPalette::WindowText);
            hover.setAlphaF(0.06f);
            painter->fillPath(pill, hover);
        }
        const auto hub = static_cast<Hub>(index.data(kHubRole).toInt());
        const QRectF glyph(row.left() + 8, row.center().y() - kGlyphSize / 2.0, kGlyphSize,
                           kGlyphSize);
        bridge::paintSymbol(*painter, symbol(hub), glyph, selected ? ink : design::Theme::accent());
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
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setItemDelegate(new HubRowDelegate(this));
    // The column's gradient shows through.
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QListWidget { background: transparent; }"));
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
    headerLayout->setContentsMargins(14, 12, 14, 12);
    headerLayout->setSpacing(10);
    headerLayout->addWidget(new design::QuorvaneMark(32, header), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    auto* name = new QLabel(QStringLiteral("Quorvane"), header);
    QFont nameFont = design::font(design::TextStyle::headline);
    nameFont.setWeight(QFont::Bold);
    name->setFont(nameFont);
    texts->addWidget(name);
    auto* tagline = new QLabel(QStringLiteral("writing tracker"), header);
    tagline->setObjectName(QStringLiteral("tagline"));
    tagline->setFont(design::font(design::TextStyle::caption));
    QPalette faded = tagline->palette();
    faded.setColor(QPalette::WindowText, bridge::secondaryText(faded));
    tagline->setPalette(faded);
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
    painter.fillRect(rect(), bridge::sidebarGradient(rect()));
}

}  // namespace lexmoor::app::views
