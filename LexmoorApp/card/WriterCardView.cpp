#include "card/WriterCardView.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "card/CardEffects.h"
#include "card/PoolPainting.h"
#include "card/SliceDistortion.h"
#include "card/WriterDNAView.h"
#include "design/Painting.h"
#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"

namespace lexmoor::app::card {

namespace {

constexpr double kHazeAmplitude = 6;
constexpr double kHazeWavelength = 56;
constexpr double kHazeSpeed = 5;
// How often the aurora's bands are drawn again: they drift by under a pixel a frame and are
// blurred over some twenty, so drawn for the last tenth of a second they look as drawn for
// the moment, and the frames between only composite them (three blurred layers scaled over the
// card were most of the aurora's frame). The embers over them keep every frame.
constexpr double kAuroraStep = 0.1;
// The band under a host's bar (the bottom inset) is seen only faintly through the bar's frosted
// material, and redrawing it repaints every control on the bar: it moves at a third of the
// card's rate.
constexpr int kFramesPerBandFrame = 3;
// How far from the moment of a paint a frame drawn ahead may stand and still be shown: a frame
// early or late is not seen; a paint long after the last one (the card shown again) is drawn
// for its moment.
constexpr double kAheadSlack = 2.0 * WriterCardView::kFrameInterval / 1000;

// The pixels a painter's device has per point. QWidget::render() redirects a widget's painter
// to its target, whose ratio (2 for the export) is not the widget's.
qreal ratioOf(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine != nullptr && engine->paintDevice() != nullptr
                                     ? engine->paintDevice()
                                     : painter.device();
    return device != nullptr ? device->devicePixelRatioF() : 1.0;
}

QColor clear(QColor colour) {
    colour.setAlpha(0);
    return colour;
}

QColor withOpacity(QColor colour, qreal opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

void drawText(QPainter& painter, const WriterCardText& text) {
    if (text.text.isEmpty()) {
        return;
    }
    painter.save();
    painter.setFont(text.font);
    painter.setPen(text.colour);
    if (text.scale != 1 && text.scale > 0) {
        painter.translate(text.rect.topLeft());
        painter.scale(text.scale, text.scale);
        painter.drawText(QRectF(QPointF(0, 0), text.rect.size() / text.scale), text.flags,
                         text.text);
    } else {
        painter.drawText(text.rect, text.flags, text.text);
    }
    painter.restore();
}

void drawLabel(QPainter& painter, const WriterCardLabel& label) {
    design::SymbolCatalogue::paint(painter, label.symbol, label.symbolRect, label.text.colour);
    drawText(painter, label.text);
}

// The device pixels a picture of `size` points covers at `ratio`.
QSize pixelsOf(QSizeF size, qreal ratio) {
    return {static_cast<int>(std::ceil(size.width() * ratio)),
            static_cast<int>(std::ceil(size.height() * ratio))};
}

// Whether `image` already is a picture of `pixels` at `ratio`.
bool holds(const QImage& image, QSize pixels, qreal ratio) {
    return !image.isNull() && image.size() == pixels && image.devicePixelRatio() == ratio;
}

// Makes `image` a clear picture of `pixels` at `ratio`, keeping its memory when the size is
// the same; false when so large a picture cannot be had.
bool clearPicture(QImage& image, QSize pixels, qreal ratio) {
    if (image.size() != pixels) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            return false;
        }
    }
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return true;
}

}  // namespace

WriterCardView::WriterCardView(WriterCardData data, bool interactive, std::optional<qreal> width,
                               qreal bottomInset, qreal cornerRadius,
                               std::shared_ptr<const DateProviding> clock, QWidget* parent)
    : QWidget(parent),
      data_(std::move(data)),
      interactive_(interactive),
      width_(width),
      bottomInset_(std::isfinite(bottomInset) ? std::max<qreal>(0, bottomInset) : 0),
      cornerRadius_(std::isfinite(cornerRadius) ? std::max<qreal>(0, cornerRadius) : 0),
      clock_(std::move(clock)),
      zone_(QTimeZone::systemTimeZone()),
      timer_(new EffectTimer(*this, kFrameInterval, [this] { nextFrame(); })) {
    if (width_ && (!std::isfinite(*width_) || *width_ < 0)) {
        width_.reset();
    }
    const int height = static_cast<int>(std::ceil(WriterCardLayout::kHeight + bottomInset_));
    setFixedHeight(height);
    if (width_) {
        setFixedWidth(static_cast<int>(std::ceil(*width_)));
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setMouseTracking(interactive_);
    updateTimer();
}

WriterCardView::~WriterCardView() {
    ahead_.wait();
}

void WriterCardView::setData(WriterCardData data) {
    ahead_.wait();
    data_ = std::move(data);
    hovered_.reset();
    relayout();
    updateTimer();
}

void WriterCardView::setInteractive(bool interactive) {
    if (interactive == interactive_) {
        return;
    }
    interactive_ = interactive;
    setMouseTracking(interactive_);
    if (!interactive_) {
        hovered_.reset();
    }
    updateTimer();
    redrawOverlay();
}

void WriterCardView::setTimeZone(const QTimeZone& zone) {
    zone_ = zone;
    redrawOverlay();
}

const WriterCardLayout& WriterCardView::layout() const {
    if (!layoutValid_ || layout_.size != cardSize()) {
        layout_ = WriterCardLayout::make(data_, cardSize(), bottomInset_);
        layoutValid_ = true;
    }
    return layout_;
}

double WriterCardView::effectsTime() const {
    return timer_->isAnimated() ? timer_->elapsed() : 0.0;
}

double WriterCardView::auroraTime() const {
    return timer_->isAnimated() ? secondsSinceReferenceDate(clock_.get()) : 0.0;
}

QSize WriterCardView::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(width_.value_or(760))), height());
}

QSize WriterCardView::minimumSizeHint() const {
    return QSize(width_ ? static_cast<int>(std::ceil(*width_)) : 0, height());
}

QSizeF WriterCardView::cardSize() const {
    return QSizeF(width(), WriterCardLayout::kHeight + bottomInset_);
}

QSizeF WriterCardView::backgroundSize() const {
    return cardSize() + QSizeF(2 * kBleed, 2 * kBleed);
}

void WriterCardView::relayout() {
    // Every change to what a frame shows comes here or to redrawOverlay(): a frame drawn ahead
    // is then stale, and the pictures it reads may change only once it is done.
    ahead_.wait();
    ++generation_;
    layoutValid_ = false;
    backgroundCache_ = QImage();
    aurora_ = QImage();
    redrawOverlay();
}

void WriterCardView::redrawOverlay() {
    ahead_.wait();
    ++generation_;
    overlay_ = QImage();
    update();
}

void WriterCardView::updateTimer() {
    // Every motion moves, the still one too: its embers stand in place but flicker.
    timer_->setAnimated(interactive_);
}

std::vector<QColor> WriterCardView::sigilColours() const {
    const auto colours = design::sigilColors(data_.palette);
    return std::vector<QColor>(colours.begin(), colours.end());
}

void WriterCardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void WriterCardView::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    const double effects = effectsTime();
    const double aurora = auroraTime();
    const qreal ratio = ratioOf(painter);
    ahead_.wait();
    const bool drawnAhead = aheadFor_ && !next_.isNull() && aheadFor_->generation == generation_ &&
                            aheadFor_->ratio == ratio &&
                            std::abs(aheadFor_->effectsTime - effects) <= kAheadSlack &&
                            std::abs(aheadFor_->auroraTime - aurora) <= kAheadSlack;
    aheadFor_.reset();
    if (drawnAhead) {
        std::swap(frame_, next_);
        painter.drawImage(QPointF(0, 0), frame_);
    } else {
        paintFrame(painter, effects, aurora);
    }
    // The next frame is drawn now, on the pool, for the moment of the next tick: the tick's
    // paint then only shows it, and neither thread waits for or wakes the other.
    if (timer_->isRunning() && !frame_.isNull()) {
        constexpr double frame = kFrameInterval / 1000.0;
        // The aurora stands still at 0 without a clock.
        drawAhead(ratio, effects + frame, aurora > 0 ? aurora + frame : aurora);
    }
}

void WriterCardView::nextFrame() {
    ++frames_;
    const int band = static_cast<int>(std::floor(bottomInset_));
    if (band > 0 && frames_ % kFramesPerBandFrame != 0) {
        update(0, 0, width(), height() - band);
    } else {
        update();
    }
}

void WriterCardView::paintCard(QPainter& painter) {
    paintFrame(painter, effectsTime(), auroraTime());
}

WriterCardView::FrameParts WriterCardView::frameParts(qreal ratio) {
    // The cached pictures are made here, on the GUI thread (the overlay holds the text), once
    // per size, palette and scale; a frame drawn on the pool only reads them.
    const WriterCardLayout& placed = layout();
    return FrameParts{
        .size = cardSize(),
        .area = backgroundSize(),
        .ratio = ratio,
        .still = &staticBackground(ratio),
        .overlay = &overlay(ratio),
        .corners = outsideCorners(),
        .animation = data_.animation,
        .palette = data_.palette,
        .seed = placed.effectsSeed,
    };
}

void WriterCardView::paintFrame(QPainter& painter, double effectsTime, double auroraTime) {
    ahead_.wait();
    if (cardSize().isEmpty()) {
        return;
    }
    const FrameParts parts = frameParts(ratioOf(painter));
    bool drawn = false;
    paintInPool([&] { drawn = drawFrame(frame_, parts, effectsTime, auroraTime); });
    if (drawn) {
        painter.drawImage(QPointF(0, 0), frame_);
    }
}

void WriterCardView::drawAhead(qreal ratio, double effectsTime, double auroraTime) {
    // The pictures it reads are made here, so none may be in use.
    ahead_.wait();
    if (cardSize().isEmpty()) {
        return;
    }
    aheadFor_ = AheadFrame{effectsTime, auroraTime, ratio, generation_};
    ahead_.start([this, parts = frameParts(ratio), effectsTime, auroraTime] {
        if (!drawFrame(next_, parts, effectsTime, auroraTime)) {
            next_ = QImage();
        }
    });
}

bool WriterCardView::drawFrame(QImage& target, const FrameParts& parts, double effectsTime,
                               double auroraTime) {
    if (!clearPicture(target, pixelsOf(parts.size, parts.ratio), parts.ratio)) {
        return false;
    }
    QPainter layer(&target);
    layer.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
    // The enlarged background, cropped to the card without antialiasing.
    layer.save();
    layer.setClipRect(QRectF(QPointF(0, 0), parts.size));
    layer.translate(-kBleed, -kBleed);
    paintBackground(layer, parts, effectsTime, auroraTime);
    layer.restore();
    layer.drawImage(QPointF(0, 0), *parts.overlay);
    // Cut the corners with antialiased edges: a clip path would leave them jagged.
    layer.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    layer.fillPath(parts.corners, Qt::black);
    return true;
}

const QPainterPath& WriterCardView::outsideCorners() {
    const QSizeF size = cardSize();
    if (cornersSize_ != size) {
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(-1, -1), size + QSizeF(2, 2)));
        corners_ = outside.subtracted(
            design::continuousRoundedRect(QRectF(QPointF(0, 0), size), cornerRadius_));
        cornersSize_ = size;
    }
    return corners_;
}

const QImage& WriterCardView::overlay(qreal ratio) {
    const QSizeF size = cardSize();
    const QSize pixels = pixelsOf(size, ratio);
    if (holds(overlay_, pixels, ratio) || !clearPicture(overlay_, pixels, ratio)) {
        return overlay_;
    }
    QPainter layer(&overlay_);
    layer.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                         QPainter::TextAntialiasing);
    // The background's last layer, the glow rising from its bottom edge: it varies only
    // downwards, so the heat haze's sideways ripple would leave it as it is, and composited
    // over the moving layers it is the same as drawn among them.
    layer.save();
    layer.setClipRect(QRectF(QPointF(0, 0), size));
    layer.translate(-kBleed, -kBleed);
    const QSizeF area = backgroundSize();
    const QColor glow = layout().colours.glow;
    QLinearGradient fade(QPointF(0, area.height() / 2), QPointF(0, area.height()));
    fade.setColorAt(0, clear(glow));
    fade.setColorAt(1, withOpacity(glow, 0.18));
    layer.fillRect(QRectF(0, area.height() / 2, area.width(), area.height() / 2), fade);
    layer.restore();
    paintContent(layer);
    return overlay_;
}

const QImage& WriterCardView::staticBackground(qreal ratio) {
    const QSizeF size = backgroundSize();
    const QSize pixels = pixelsOf(size, ratio);
    if (holds(backgroundCache_, pixels, ratio) || !clearPicture(backgroundCache_, pixels, ratio)) {
        return backgroundCache_;
    }
    const WriterCardLayout& placed = layout();
    const WriterCardColours& colours = placed.colours;
    const QRectF area(QPointF(0, 0), size);

    QPainter painter(&backgroundCache_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QLinearGradient base(area.topLeft(), area.bottomRight());
    base.setColorAt(0, design::Theme::charcoal());
    base.setColorAt(1, colours.deep);
    painter.fillRect(area, base);

    QRadialGradient glow(area.topRight(), 420);
    glow.setColorAt(0, withOpacity(colours.glow, 0.35));
    glow.setColorAt(1, clear(colours.glow));
    painter.fillRect(area, glow);

    QRadialGradient light(area.bottomLeft(), 360);
    light.setColorAt(0, withOpacity(colours.highlight, 0.12));
    light.setColorAt(1, clear(colours.highlight));
    painter.fillRect(area, light);

    if (data_.sigil) {
        // A large faint sigil, moved right and down, turned 6° about the background's centre.
        const QPointF centre = area.center();
        painter.save();
        painter.translate(centre);
        painter.rotate(6);
        painter.translate(-centre);
        painter.setOpacity(data_.animation == CardAnimation::heatHaze ? 0.34 : 0.18);
        const QRectF frame(centre.x() - kBackdropSide / 2 + 210,
                           centre.y() - kBackdropSide / 2 + 80, kBackdropSide, kBackdropSide);
        WritingSigilView::paint(painter, frame, *data_.sigil, sigilColours(), false, std::nullopt,
                                QPointF(), zone_);
        painter.restore();
    }
    return backgroundCache_;
}

void WriterCardView::paintBackground(QPainter& painter, const FrameParts& parts, double effectsTime,
                                     double auroraTime) {
    const auto layers = [&](QPainter& target, const QSizeF& area, double time) {
        target.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The layer's target is empty here and the still layers are opaque: a copy will do.
        target.setCompositionMode(QPainter::CompositionMode_Source);
        target.drawImage(QPointF(0, 0), *parts.still);
        target.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (parts.animation == CardAnimation::aurora) {
            target.drawImage(QPointF(0, 0), auroraLayer(parts, auroraTime));
        }
        CardEffects::draw(target, parts.animation, parts.palette, parts.seed, time, area);
    };
    if (parts.animation == CardAnimation::heatHaze) {
        SliceDistortion::paint(painter, parts.area, effectsTime, kHazeAmplitude, kHazeWavelength,
                               kHazeSpeed, layers);
    } else {
        layers(painter, parts.area, effectsTime);
    }
}

const QImage& WriterCardView::auroraLayer(const FrameParts& parts, double time) {
    const double drawnAt = std::floor(time / kAuroraStep) * kAuroraStep;
    const QSize pixels = pixelsOf(parts.area, parts.ratio);
    if ((holds(aurora_, pixels, parts.ratio) && auroraDrawnAt_ == drawnAt) ||
        !clearPicture(aurora_, pixels, parts.ratio)) {
        return aurora_;
    }
    auroraDrawnAt_ = drawnAt;
    QPainter layer(&aurora_);
    layer.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    CardEffects::aurora(layer, parts.palette, parts.seed, drawnAt, parts.area);
    return aurora_;
}

void WriterCardView::paintContent(QPainter& painter) {
    const WriterCardLayout& placed = layout();
    design::QuorvaneMark::paint(painter, placed.markTile, true);
    drawText(painter, placed.brand);
    if (placed.timeOfDay) {
        drawLabel(painter, *placed.timeOfDay);
    }

    if (data_.dna) {
        painter.save();
        painter.setOpacity(0.24);
        WriterDNAView::paint(painter, placed.emblem, *data_.dna, false, false, 0);
        painter.restore();
    }
    if (data_.sigil) {
        WritingSigilView::paint(painter, placed.emblem, *data_.sigil, sigilColours(), true,
                                interactive_ ? hovered_ : std::nullopt, pointer_, zone_);
    }

    drawText(painter, placed.name);
    for (const auto* text : {&placed.titleName, &placed.epithet}) {
        if (*text) {
            drawText(painter, **text);
        }
    }
    if (placed.badge) {
        drawLabel(painter, placed.badge->rank);
        if (placed.badge->next) {
            drawText(painter, *placed.badge->next);
        }
    }
    if (placed.dnaLine) {
        drawText(painter, *placed.dnaLine);
    }

    for (const WriterCardLayout::Stat& stat : placed.stats) {
        drawText(painter, stat.label);
        drawText(painter, stat.value);
    }
    const QColor divider = withOpacity(design::Theme::cream(), 0.15);
    for (const QRectF& rect : placed.dividers) {
        painter.fillRect(rect, divider);
    }
}

void WriterCardView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (!interactive_ || !data_.sigil) {
        return;
    }
    const QRectF frame = WritingSigilView::square(layout().emblem);
    const QPointF point = event->position() - frame.topLeft();
    std::optional<WritingSigilView::Part> part;
    if (frame.contains(event->position())) {
        part = WritingSigilView::hitTest(point, frame.size(), *data_.sigil);
    }
    // The bubble follows the pointer, so a move repaints whenever a part is hovered.
    const bool changed = part != hovered_ || (part && point != pointer_);
    pointer_ = point;
    hovered_ = part;
    if (changed) {
        redrawOverlay();
    }
}

void WriterCardView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    clearHover();
}

void WriterCardView::clearHover() {
    if (hovered_) {
        hovered_.reset();
        redrawOverlay();
    }
}

}  // namespace lexmoor::app::card
