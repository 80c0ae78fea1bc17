#include "screens/review/MonthlyYearGrid.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "design/Format.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"

namespace lexmoor::app::screens {

namespace {

constexpr int kMonths = 12;
constexpr qreal kCellRadius = 2;

QFont monthFont() {
    return design::systemFont(9);
}

QFont yearFont() {
    return design::systemFont(10, QFont::Medium);
}

QFont figureFont() {
    return design::systemFont(7);
}

std::string keyOf(std::int64_t year, int month) {
    return MonthlyYearCell{year, month, 0}.id();
}

}  // namespace

MonthlyYearGrid::MonthlyYearGrid(std::vector<MonthlyYearCell> cells, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("monthlyYearGrid"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCells(std::move(cells));
}

void MonthlyYearGrid::setCells(std::vector<MonthlyYearCell> cells) {
    cells_ = std::move(cells);
    years_.clear();
    lookup_.clear();
    maxValue_ = 1;
    for (const MonthlyYearCell& cell : cells_) {
        years_.push_back(cell.year);
        maxValue_ = std::max(maxValue_, cell.words);
        lookup_.emplace(cell.id(), cell.words);  // keeps the first of a repeated month
    }
    std::sort(years_.begin(), years_.end());
    years_.erase(std::unique(years_.begin(), years_.end()), years_.end());
    updateGeometry();
    update();
}

std::int64_t MonthlyYearGrid::words(std::int64_t year, int month) const {
    const auto found = lookup_.find(keyOf(year, month));
    return found == lookup_.end() ? 0 : found->second;
}

double MonthlyYearGrid::intensity(std::int64_t year, int month) const {
    return static_cast<double>(std::max<std::int64_t>(words(year, month), 0)) /
           static_cast<double>(maxValue_);
}

QString MonthlyYearGrid::cellText(std::int64_t year, int month) const {
    const std::int64_t value = words(year, month);
    return value >= 1 ? design::Format::compact(value) : QString();
}

int MonthlyYearGrid::headingHeight() const {
    return QFontMetrics(monthFont()).height();
}

double MonthlyYearGrid::lineTop(std::size_t line) const {
    return headingHeight() + kGap + static_cast<double>(line) * (kCellHeight + kGap);
}

QRectF MonthlyYearGrid::cellRect(std::int64_t year, int month) const {
    const auto found = std::lower_bound(years_.begin(), years_.end(), year);
    if (found == years_.end() || *found != year || month < 1 || month > kMonths) {
        return {};
    }
    const auto line = static_cast<std::size_t>(found - years_.begin());
    return {static_cast<qreal>(kYearColumnWidth + month * kGap + (month - 1) * kCellWidth),
            lineTop(line), kCellWidth, kCellHeight};
}

QSize MonthlyYearGrid::sizeHint() const {
    const int width = kYearColumnWidth + kMonths * (kGap + kCellWidth);
    const int height = headingHeight() + static_cast<int>(years_.size()) * (kGap + kCellHeight);
    return {width, height};
}

void MonthlyYearGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

void MonthlyYearGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = design::Theme::secondaryText(palette());

    painter.setPen(secondary);
    painter.setFont(monthFont());
    for (int month = 1; month <= kMonths; ++month) {
        const QRectF heading(kYearColumnWidth + month * kGap + (month - 1) * kCellWidth, 0,
                             kCellWidth, headingHeight());
        painter.drawText(heading, Qt::AlignCenter, design::Format::shortMonth(month));
    }

    QColor figure(Qt::white);
    figure.setAlphaF(0.85F);
    for (std::size_t line = 0; line < years_.size(); ++line) {
        const std::int64_t year = years_[line];
        const double top = lineTop(line);
        painter.setPen(secondary);
        painter.setFont(yearFont());
        painter.drawText(QRectF(0, top, kYearColumnWidth, kCellHeight),
                         Qt::AlignRight | Qt::AlignVCenter, plainInteger(year));
        painter.setFont(figureFont());
        for (int month = 1; month <= kMonths; ++month) {
            const QRectF cell = cellRect(year, month);
            painter.fillPath(design::continuousRoundedRect(cell, kCellRadius),
                             design::Theme::heatmapColor(intensity(year, month), palette()));
            const QString text = cellText(year, month);
            if (!text.isEmpty()) {
                painter.setPen(figure);
                painter.drawText(cell, Qt::AlignCenter, text);
            }
        }
    }
}

}  // namespace lexmoor::app::screens
