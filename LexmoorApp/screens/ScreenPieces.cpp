#include "screens/ScreenPieces.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "design/Format.h"
#include "design/PlainText.h"
#include "design/ProgressRing.h"
#include "design/SmallViews.h"
#include "design/Theme.h"
#include "model/Numeric.h"

namespace lexmoor::app::screens {

QString plainInteger(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString plainCounted(std::int64_t value, const QString& singular, const QString& plural) {
    return plainInteger(value) + QLatin1Char(' ') + design::Format::noun(value, singular, plural);
}

QString truncatedFigure(double value) {
    if (const auto whole = checkedInteger<std::int64_t>(value)) {
        return design::Format::int_(*whole);
    }
    return QStringLiteral("—");
}

QString roundedFigure(double value) {
    return truncatedFigure(std::round(value));
}

namespace {

QLabel* makeLabel(const QString& text, QWidget* parent, const char* name) {
    auto* result = new QLabel(parent);
    design::PlainText::setText(*result, text);
    if (name != nullptr) {
        result->setObjectName(QString::fromLatin1(name));
    }
    return result;
}

}  // namespace

QLabel* textLabel(const QString& text, design::TextStyle style, design::TextTone tone,
                  QWidget* parent, const char* name) {
    QLabel* result = makeLabel(text, parent, name);
    design::applyTextStyle(*result, style, tone);
    return result;
}

QLabel* textLabel(const QString& text, design::TextStyle style, const QColor& colour,
                  QWidget* parent, const char* name) {
    QLabel* result = makeLabel(text, parent, name);
    design::applyTextStyle(*result, style, colour);
    return result;
}

ProgressLine::ProgressLine(double value, QWidget* parent) : QWidget(parent), value_(value) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double ProgressLine::drawnFraction() const {
    if (!(value_ > 0)) {
        return 0;  // negative or not a number
    }
    return std::min(value_, 1.0);
}

void ProgressLine::setValue(double value) {
    value_ = value;
    update();
}

QSize ProgressLine::sizeHint() const {
    return {120, 6};
}

QSize ProgressLine::minimumSizeHint() const {
    return {12, 6};
}

void ProgressLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0, (height() - 6) / 2.0, width(), 6);
    painter.setBrush(design::Theme::primary(palette(), 0.08));
    painter.drawRoundedRect(track, 3, 3);
    const double fraction = drawnFraction();
    if (fraction > 0) {
        QRectF fill = track;
        fill.setWidth(std::max(6.0, track.width() * fraction));
        painter.setBrush(design::Theme::accent());
        painter.drawRoundedRect(fill, 3, 3);
    }
}

AdaptiveGrid::AdaptiveGrid(int minimum, int maximum, int spacing, QWidget* parent)
    : QWidget(parent), minimum_(std::max(1, minimum)), maximum_(maximum), spacing_(spacing) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void AdaptiveGrid::addItem(QWidget* item) {
    item->setParent(this);
    items_.append(item);
    item->show();
    updateGeometry();
}

int AdaptiveGrid::columnsFor(int width) const {
    return std::max(1, (width + spacing_) / (minimum_ + spacing_));
}

int AdaptiveGrid::heightForWidth(int width) const {
    return arrange(width, false);
}

QSize AdaptiveGrid::sizeHint() const {
    const int width = std::max(this->width(), minimum_);
    return {width, arrange(width, false)};
}

QSize AdaptiveGrid::minimumSizeHint() const {
    return {minimum_, 0};
}

void AdaptiveGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width(), true);
}

int AdaptiveGrid::arrange(int width, bool apply) const {
    if (items_.isEmpty()) {
        return 0;
    }
    const int columns = std::min<int>(columnsFor(width), static_cast<int>(items_.size()));
    int columnWidth = (width - spacing_ * (columns - 1)) / columns;
    if (maximum_ > 0) {
        columnWidth = std::min(columnWidth, maximum_);
    }
    columnWidth = std::max(columnWidth, 1);
    const int used = columnWidth * columns + spacing_ * (columns - 1);
    const int left = std::max(0, (width - used) / 2);
    int top = 0;
    for (qsizetype first = 0; first < items_.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, items_.size());
        int rowHeight = 0;
        for (qsizetype index = first; index < last; ++index) {
            const QWidget* item = items_[index];
            const int wanted = item->hasHeightForWidth() ? item->heightForWidth(columnWidth)
                                                         : item->sizeHint().height();
            // A card of fixed height keeps it: a row laid out shorter would cut its bottom.
            const int height = std::clamp(wanted, item->minimumHeight(),
                                          std::max(item->minimumHeight(), item->maximumHeight()));
            rowHeight = std::max(rowHeight, height);
        }
        if (apply) {
            for (qsizetype index = first; index < last; ++index) {
                const int column = static_cast<int>(index - first);
                items_[index]->setGeometry(left + column * (columnWidth + spacing_), top,
                                           columnWidth, rowHeight);
            }
        }
        top += rowHeight + spacing_;
    }
    return top - spacing_;
}

QFrame* divider(QWidget* parent, double opacity) {
    return design::hairline(parent, opacity);
}

ScaledProgressRing::ScaledProgressRing(double fraction, qreal lineWidth, qreal scale, int height,
                                       QWidget* parent)
    : QWidget(parent),
      ring_(new design::ProgressRing(fraction, lineWidth, design::Theme::accent(), this)),
      scale_(scale),
      height_(height) {
    // Drawn through render(), scaled; never placed itself.
    ring_->hide();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ScaledProgressRing::sizeHint() const {
    const QSize ring = ring_->sizeHint();
    return {qCeil(ring.width() * scale_), std::max(height_, qCeil(ring.height() * scale_))};
}

void ScaledProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize ring = ring_->sizeHint();
    ring_->resize(ring);
    painter.translate((width() - ring.width() * scale_) / 2,
                      (height() - ring.height() * scale_) / 2);
    painter.scale(scale_, scale_);
    ring_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
}

}  // namespace lexmoor::app::screens
