#include "live/WritingIslandView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "design/Format.h"
#include "design/Painting.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "live/FlameMark.h"
#include "live/WritingIslandModel.h"
#include "model/Numeric.h"
#include "shell/AppState.h"

namespace lexmoor::app {

using design::Format;
using design::Theme;

QPainterPath IslandShape::path(const QRectF& rect) const {
    const qreal r = radius;
    QPainterPath path;
    path.moveTo(rect.left(), rect.top());
    path.lineTo(rect.right(), rect.top());
    path.lineTo(rect.right(), rect.bottom() - r);
    path.quadTo(rect.right(), rect.bottom(), rect.right() - r, rect.bottom());
    path.lineTo(rect.left() + r, rect.bottom());
    path.quadTo(rect.left(), rect.bottom(), rect.left(), rect.bottom() - r);
    path.closeSubpath();
    return path;
}

QPainterPath IslandBorder::path(const QRectF& rect) const {
    const qreal r = radius;
    const qreal left = rect.left() + inset;
    const qreal right = rect.right() - inset;
    const qreal top = rect.top() + inset;
    const qreal bottom = rect.bottom() - inset;
    QPainterPath path;
    path.moveTo(left, top);
    path.lineTo(left, bottom - r);
    path.quadTo(left, bottom, left + r, bottom);
    path.lineTo(right - r, bottom);
    path.quadTo(right, bottom, right, bottom - r);
    path.lineTo(right, top);
    return path;
}

WritingIslandView::WritingIslandView(AppState& state, WritingIslandModel& model,
                                     std::function<void()> onTap,
                                     std::function<void(IslandMetrics)> onMetrics, QWidget* parent)
    : QWidget(parent),
      state_(&state),
      model_(model),
      onTap_(std::move(onTap)),
      onMetrics_(std::move(onMetrics)) {
    setObjectName(QStringLiteral("writingIsland"));
    setCursor(Qt::PointingHandCursor);
    connect(&state.tracking(), &TrackingModel::snapshotChanged, this, &WritingIslandView::refresh);
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, &WritingIslandView::refresh);
    connect(&state.flame(), &FlameModel::stateChanged, this, &WritingIslandView::refresh);
    connect(&model, &WritingIslandModel::changed, this, qOverload<>(&QWidget::update));
    refresh();
}

QString WritingIslandView::clock(double seconds) {
    // Halves away from zero, as std::round does; NaN and values beyond 64 bits read as zero.
    const std::int64_t rounded =
        std::isfinite(seconds) ? checkedInteger<std::int64_t>(std::round(seconds)).value_or(0) : 0;
    const std::int64_t s = std::max<std::int64_t>(0, rounded);
    const auto two = [](std::int64_t value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (s < 3600) {
        return QString::number(s / 60) + QLatin1Char(':') + two(s % 60);
    }
    return QString::number(s / 3600) + QLatin1Char(':') + two((s % 3600) / 60) + QLatin1Char(':') +
           two(s % 60);
}

QString WritingIslandView::wordText(const TrackingSnapshot& snapshot) {
    if (!snapshot.currentSessionNetWords) {
        return Format::compact(snapshot.todayNetWords);
    }
    const std::int64_t n = *snapshot.currentSessionNetWords;
    if (n > 0) {
        return QLatin1Char('+') + Format::compact(n);
    }
    if (n == 0) {
        return QStringLiteral("0");
    }
    // The most negative count has no positive twin: it saturates.
    return QLatin1Char('-') + Format::compact(saturatingSubtract<std::int64_t>(0, n));
}

double WritingIslandView::sprintProgress(const SprintSnapshot& snapshot) {
    return snapshot.targetProgress ? *snapshot.targetProgress : snapshot.progress;
}

QFont WritingIslandView::metaFont() {
    return design::systemFont(13, QFont::DemiBold);
}

void WritingIslandView::refresh() {
    if (state_.isNull()) {
        return;
    }
    const TrackingSnapshot& tracking = state_->tracking().snapshot();
    const SprintSnapshot& sprint = state_->sprint().snapshot();
    sprintActive_ = sprint.isActive;
    progress_ = sprintProgress(sprint);
    intensity_ = state_->flame().state().intensity;
    timerText_ =
        clock(sprint.isActive ? sprint.remainingSeconds : tracking.currentSessionActiveSeconds);
    wordText_ = wordText(tracking);
    const QFontMetricsF measure(font_);
    const IslandMetrics measured{measure.horizontalAdvance(timerText_),
                                 kFlameSize + kFlameSpacing + measure.horizontalAdvance(wordText_)};
    if (!reportedOnce_ || measured != metrics_) {
        reportedOnce_ = true;
        metrics_ = measured;
        if (onMetrics_) {
            onMetrics_(metrics_);
        }
    }
    update();
}

void WritingIslandView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath outline = IslandShape{kCornerRadius}.path(bounds);
    painter.fillPath(outline, Qt::black);
    painter.setClipPath(outline);

    // The row is centred and 24 wider than the island, so each text stands 12 from the gap.
    const qreal side = model_.sideWidth();
    const qreal band = model_.notchHeight();
    const qreal rowStart =
        (bounds.width() - (2 * side + model_.notchWidth() + 2 * kNotchPadding)) / 2;
    painter.setFont(font_);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(rowStart, 0, side, band), Qt::AlignRight | Qt::AlignVCenter,
                     timerText_);
    const qreal wordStart = rowStart + side + 2 * kNotchPadding + model_.notchWidth();
    FlameMark::paint(painter, QRectF(wordStart, (band - kFlameSize) / 2, kFlameSize, kFlameSize),
                     intensity_, FlameMark::Style::glyph);
    painter.drawText(QRectF(wordStart + kFlameSize + kFlameSpacing, 0,
                            side - kFlameSize - kFlameSpacing + kNotchPadding, band),
                     Qt::AlignLeft | Qt::AlignVCenter, wordText_);

    if (sprintActive_) {
        const QPainterPath edge = IslandBorder{kCornerRadius, kBarInset}.path(bounds);
        QPen track(QColor(255, 255, 255, 26), kBarWidth, Qt::SolidLine, Qt::RoundCap,
                   Qt::RoundJoin);
        painter.strokePath(edge, track);
        const double reach =
            std::isnan(progress_) ? kMinimumBar : std::clamp(progress_, kMinimumBar, 1.0);
        QPen bar(QBrush(Theme::brandGradient()), kBarWidth, Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        painter.strokePath(design::trimmedPath(edge, 0, reach), bar);
    }
}

bool WritingIslandView::inBand(const QPointF& point) const {
    return rect().contains(point.toPoint()) && point.y() < model_.notchHeight();
}

void WritingIslandView::mousePressEvent(QMouseEvent* event) {
    pressedInBand_ = event->button() == Qt::LeftButton && inBand(event->position());
    event->accept();
}

void WritingIslandView::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped =
        pressedInBand_ && event->button() == Qt::LeftButton && inBand(event->position());
    pressedInBand_ = false;
    event->accept();
    // The bar's strip below the band is not a button.
    if (tapped && onTap_) {
        onTap_();
    }
}

}  // namespace lexmoor::app
