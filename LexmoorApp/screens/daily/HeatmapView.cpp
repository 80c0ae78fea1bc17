#include "screens/daily/HeatmapView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "design/AccessibleFactory.h"
#include "design/FocusRing.h"
#include "design/Format.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "screens/ScreenPieces.h"

namespace lexmoor::app::screens {

using design::Format;
using design::Theme;

namespace {

constexpr int kPitch = HeatmapView::kCell + HeatmapView::kGap;
// The weekday labels, then one gap before the first week.
constexpr int kGridLeft = HeatmapView::kLabelWidth + HeatmapView::kGap;

// The day the grid's cursor is on, as a screen reader meets it: an item of the grid named as
// the day's tooltip reads. It stands for one day; a cursor moved on is another item, as a
// list's rows are, so a reader hears each day it lands on.
class HeatmapDayAccessible final : public QAccessibleInterface {
  public:
    HeatmapDayAccessible(HeatmapView& grid, std::string key) : grid_(&grid), key_(std::move(key)) {}

    const std::string& key() const { return key_; }

    bool isValid() const override { return cell() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return grid_.isNull() ? nullptr : grid_->window()->windowHandle();
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        const HeatmapCell* day = cell();
        return day != nullptr && kind == QAccessible::Name ? HeatmapView::tooltip(*day) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const auto place = grid_.isNull() ? std::nullopt : grid_->placeOfKey(key_);
        if (!place) {
            return {};
        }
        const QRect cell = grid_->cellRect(place->first, place->second);
        return {grid_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (grid_.isNull()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.focused = grid_->hasFocus() && grid_->cursorKey() == key_;
        state.selected = grid_->selectedKey() == key_;
        state.invisible = !grid_->isVisible();
        return state;
    }

  private:
    const HeatmapCell* cell() const {
        const auto place = grid_.isNull() ? std::nullopt : grid_->placeOfKey(key_);
        return place ? &grid_->weeks()[place->first][place->second] : nullptr;
    }

    QPointer<HeatmapView> grid_;
    std::string key_;
};

// The grid as a screen reader meets it: a named group whose one item is the cursor's day. Not a
// list: a reader counts a list's items aloud ("list with 1 item") and says its focused item
// with it, before the day's own report says it again; a group is said by its name alone.
class HeatmapAccessible final : public QAccessibleWidget {
  public:
    explicit HeatmapAccessible(HeatmapView* grid)
        : QAccessibleWidget(grid, QAccessible::Grouping) {}
    ~HeatmapAccessible() override { forgetDay(); }

    int childCount() const override { return day() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? day() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == day_ ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* shown = day();
        return shown != nullptr && shown->rect().contains(x, y) ? shown : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return isValid() && grid()->hasFocus() ? day() : nullptr;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && isValid() && grid()->accessibleName().isEmpty()) {
            return QStringLiteral("Writing calendar");
        }
        return QAccessibleWidget::text(kind);
    }

  private:
    HeatmapView* grid() const { return static_cast<HeatmapView*>(widget()); }

    // The cursor's day as an item: the one made for it, or a new one when the cursor moved on.
    HeatmapDayAccessible* day() const {
        if (!isValid()) {
            return nullptr;
        }
        const std::optional<std::string>& key = grid()->cursorKey();
        if (!key || !grid()->placeOfKey(*key)) {
            return nullptr;
        }
        if (day_ == nullptr || day_->key() != *key) {
            forgetDay();
            day_ = new HeatmapDayAccessible(*grid(), *key);
            dayId_ = QAccessible::registerAccessibleInterface(day_);
        }
        return day_;
    }
    void forgetDay() const {
        if (day_ != nullptr) {
            day_ = nullptr;
            QAccessible::deleteAccessibleInterface(dayId_);
        }
    }

    mutable HeatmapDayAccessible* day_ = nullptr;
    mutable QAccessible::Id dayId_ = 0;
};

QPainterPath cellPath() {
    return design::continuousRoundedRect(QRectF(0, 0, HeatmapView::kCell, HeatmapView::kCell),
                                         HeatmapView::kRadius);
}

}  // namespace

HeatmapView::HeatmapView(QWidget* parent) : QWidget(parent) {
    design::installAccessibleInterface<HeatmapView, HeatmapAccessible>();
    setObjectName(QStringLiteral("heatmap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(false);
    // By Tab, onto the day cursor; a click chooses a day without it.
    setFocusPolicy(Qt::TabFocus);
    cellShape_ = cellPath();
    // The border lies inside the cell: the outline minus the outline inset by its width.
    const QRectF inner(kBorder, kBorder, kCell - 2 * kBorder, kCell - 2 * kBorder);
    borderShape_ = cellShape_.subtracted(design::continuousRoundedRect(inner, kRadius - kBorder));
}

void HeatmapView::setWeeks(std::vector<HeatmapWeek> weeks) {
    weeks_ = std::move(weeks);
    updateGeometry();
    adjustSize();
    update();
}

void HeatmapView::setLabels(QStringList labels) {
    labels_ = std::move(labels);
    update();
}

void HeatmapView::setSelectedKey(std::optional<std::string> key) {
    selectedKey_ = std::move(key);
    update();
}

QSize HeatmapView::sizeHint() const {
    // The trailing gap and one point past the last week, so scrolling to the end shows it whole.
    const int columns = static_cast<int>(weeks_.size());
    return {kGridLeft + columns * kPitch + 1, 2 * kVerticalMargin + 7 * kCell + 6 * kGap};
}

QRect HeatmapView::cellRect(std::size_t week, std::size_t day) const {
    return {kGridLeft + static_cast<int>(week) * kPitch,
            kVerticalMargin + static_cast<int>(day) * kPitch, kCell, kCell};
}

const HeatmapCell* HeatmapView::cellAt(QPoint point) const {
    if (point.x() < kGridLeft || point.y() < kVerticalMargin) {
        return nullptr;
    }
    const int column = (point.x() - kGridLeft) / kPitch;
    const int row = (point.y() - kVerticalMargin) / kPitch;
    if (column < 0 || row < 0 || static_cast<std::size_t>(column) >= weeks_.size()) {
        return nullptr;
    }
    const HeatmapWeek& week = weeks_[static_cast<std::size_t>(column)];
    if (static_cast<std::size_t>(row) >= week.size()) {
        return nullptr;
    }
    // The gaps between cells belong to no day.
    if (!cellRect(static_cast<std::size_t>(column), static_cast<std::size_t>(row))
             .contains(point)) {
        return nullptr;
    }
    return &week[static_cast<std::size_t>(row)];
}

std::optional<std::pair<std::size_t, std::size_t>> HeatmapView::placeOfKey(
    const std::string& key) const {
    for (std::size_t week = 0; week < weeks_.size(); ++week) {
        for (std::size_t day = 0; day < weeks_[week].size(); ++day) {
            if (weeks_[week][day].id == key) {
                return std::pair{week, day};
            }
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> HeatmapView::cursorIndex() const {
    if (!cursorKey_) {
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const HeatmapWeek& week : weeks_) {
        for (const HeatmapCell& cell : week) {
            if (cell.id == *cursorKey_) {
                return index;
            }
            ++index;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<std::size_t, std::size_t>> HeatmapView::placeOf(std::size_t index) const {
    for (std::size_t week = 0; week < weeks_.size(); ++week) {
        if (index < weeks_[week].size()) {
            return std::pair{week, index};
        }
        index -= weeks_[week].size();
    }
    return std::nullopt;
}

void HeatmapView::moveCursor(std::size_t index, bool announce) {
    if (const auto place = placeOf(index)) {
        cursorKey_ = weeks_[place->first][place->second].id;
        update();
        Q_EMIT cursorMoved(cellRect(place->first, place->second)
                               .adjusted(-kCursorReach, -kCursorReach, kCursorReach, kCursorReach));
        if (announce && hasFocus()) {
            announceCursor();
        }
    }
}

void HeatmapView::announceCursor() {
    // As Qt reports a widget's focus: whether a reader listens is the bridge's to know, and
    // a cursor moves only at a key.
    if (!cursorIndex()) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(0);
    QAccessible::updateAccessibility(&focus);
}

void HeatmapView::keyPressEvent(QKeyEvent* event) {
    std::size_t days = 0;
    for (const HeatmapWeek& week : weeks_) {
        days += week.size();
    }
    const std::optional<std::size_t> at = cursorIndex();
    if (days == 0 || !at) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Weeks are whole but for the last, so a week is seven days back or on.
    constexpr std::size_t week = 7;
    const std::size_t last = days - 1;
    switch (event->key()) {
        case Qt::Key_Up:
            moveCursor(*at > 0 ? *at - 1 : 0);
            break;
        case Qt::Key_Down:
            moveCursor(std::min(*at + 1, last));
            break;
        case Qt::Key_Left:
            moveCursor(*at >= week ? *at - week : *at);
            break;
        case Qt::Key_Right:
            moveCursor(*at + week <= last ? *at + week : *at);
            break;
        case Qt::Key_Home:
            moveCursor(0);
            break;
        case Qt::Key_End:
            moveCursor(last);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (const auto place = placeOf(*at)) {
                // A copy: the receiver may replace the weeks this cell lives in.
                const HeatmapCell chosen = weeks_[place->first][place->second];
                Q_EMIT cellClicked(chosen);
            }
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void HeatmapView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // A cursor on a day the grid no longer shows starts again where the writer is.
    if (!cursorIndex()) {
        cursorKey_ = selectedKey_;
    }
    if (!cursorIndex() && !weeks_.empty() && !weeks_.back().empty()) {
        cursorKey_ = weeks_.back().back().id;
    }
    if (const std::optional<std::size_t> at = cursorIndex()) {
        moveCursor(*at, false);
    }
    // Qt reports the grid itself as focused once this returns; the day comes after it, so
    // that it is what a screen reader says last.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) {
            announceCursor();
        }
    });
}

void HeatmapView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

QString HeatmapView::tooltip(const HeatmapCell& cell) {
    const QString date = Format::shortDayYear(cell.date);
    if (!cell.stat) {
        return date + QStringLiteral(": no activity");
    }
    return date + QStringLiteral(": ") +
           Format::counted(cell.stat->netWords, QStringLiteral("word"), QStringLiteral("words")) +
           QStringLiteral(", ") +
           QString::fromStdString(DurationFormatter::short_(cell.stat->activeSeconds));
}

bool HeatmapView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const HeatmapCell* cell = cellAt(help->pos());
        if (cell == nullptr) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const auto index = static_cast<std::size_t>((help->pos().x() - kGridLeft) / kPitch);
        const auto row = static_cast<std::size_t>((help->pos().y() - kVerticalMargin) / kPitch);
        // Our own figures and a date: never markup, so the plain text is shown as it is.
        QToolTip::showText(help->globalPos(), tooltip(*cell), this, cellRect(index, row));
        return true;
    }
    return QWidget::event(event);
}

void HeatmapView::mousePressEvent(QMouseEvent* event) {
    const HeatmapCell* cell =
        event->button() == Qt::LeftButton ? cellAt(event->position().toPoint()) : nullptr;
    pressedKey_ = cell ? std::optional(cell->id) : std::nullopt;
    event->accept();
}

void HeatmapView::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<std::string> pressed = std::move(pressedKey_);
    pressedKey_.reset();
    if (event->button() != Qt::LeftButton || !pressed) {
        return;
    }
    const HeatmapCell* cell = cellAt(event->position().toPoint());
    if (cell != nullptr && cell->id == *pressed) {
        cursorKey_ = cell->id;
        // A copy: the receiver may replace the weeks this cell lives in.
        const HeatmapCell clicked = *cell;
        Q_EMIT cellClicked(clicked);
    }
    event->accept();
}

void HeatmapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setFont(design::systemFont(9, QFont::Normal));
    painter.setPen(Theme::secondaryText(palette()));
    for (int row = 0; row < 7 && row < labels_.size(); ++row) {
        painter.drawText(QRect(0, kVerticalMargin + row * kPitch, kLabelWidth, kCell),
                         Qt::AlignRight | Qt::AlignVCenter, labels_[row]);
    }

    painter.setPen(Qt::NoPen);
    const QColor border = Theme::primaryText(palette());
    for (std::size_t week = 0; week < weeks_.size(); ++week) {
        for (std::size_t day = 0; day < weeks_[week].size(); ++day) {
            const HeatmapCell& cell = weeks_[week][day];
            const QPoint origin = cellRect(week, day).topLeft();
            painter.save();
            painter.translate(origin);
            painter.fillPath(cellShape_, Theme::heatmapColor(cell.intensity, palette()));
            if (selectedKey_ && *selectedKey_ == cell.id) {
                painter.fillPath(borderShape_, border);
            }
            painter.restore();
        }
    }
    if (hasFocus() && design::showsFocusRing(*this)) {
        const std::optional<std::size_t> at = cursorIndex();
        if (const auto place = at ? placeOf(*at) : std::nullopt) {
            // A band thicker than the chosen day's border and around the cell, not in it, over
            // the gap between the cells: at the cells' size the two marks read apart.
            constexpr qreal inset = kCursorBand / 2;
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(design::focusRingColour(palette()), kCursorBand));
            painter.drawPath(design::continuousRoundedRect(
                QRectF(cellRect(place->first, place->second))
                    .adjusted(-kCursorReach + inset, -kCursorReach + inset, kCursorReach - inset,
                              kCursorReach - inset),
                kRadius + kCursorReach - inset));
        }
    }
}

// --- HeatmapSwatch ---

HeatmapSwatch::HeatmapSwatch(double intensity, QWidget* parent)
    : QWidget(parent), intensity_(intensity) {
    setObjectName(QStringLiteral("heatmapSwatch"));
    setFixedSize(HeatmapView::kCell, HeatmapView::kCell);
}

void HeatmapSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(cellPath(), Theme::heatmapColor(intensity_, palette()));
}

QWidget* heatmapLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("heatmapLegend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(textLabel(QStringLiteral("Less"), design::TextStyle::caption,
                             design::TextTone::secondary, legend, "legendLess"),
                   0, Qt::AlignVCenter);
    for (const double intensity : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        row->addWidget(new HeatmapSwatch(intensity, legend), 0, Qt::AlignVCenter);
    }
    row->addWidget(textLabel(QStringLiteral("More"), design::TextStyle::caption,
                             design::TextTone::secondary, legend, "legendMore"),
                   0, Qt::AlignVCenter);
    row->addStretch(1);
    return legend;
}

}  // namespace lexmoor::app::screens
