#include "screens/daily/HeatmapView.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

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

QPainterPath cellPath() {
    return design::continuousRoundedRect(QRectF(0, 0, HeatmapView::kCell, HeatmapView::kCell),
                                         HeatmapView::kRadius);
}

}  // namespace

HeatmapView::HeatmapView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("heatmap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(false);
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
