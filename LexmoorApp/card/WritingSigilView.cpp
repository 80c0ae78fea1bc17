#include "card/WritingSigilView.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "design/Format.h"
#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::card {

using design::Theme;

namespace {

constexpr double kDimmed = 0.12;

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)) * colour.alphaF());
    return colour;
}

// A value the sigil reads as a fraction: clamped to [0, 1], not finite as 0.
double fraction(double value) {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

double wrapped(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    const double result = value - std::floor(value);
    return result < 1 ? result : 0;
}

// The direction of a fraction of a turn clockwise from twelve o'clock, y downwards.
QPointF direction(double turn) {
    const double theta = turn * 2 * std::numbers::pi - std::numbers::pi / 2;
    return {std::cos(theta), std::sin(theta)};
}

// The fraction of a turn of `offset` from the centre, clockwise from twelve o'clock, in [0, 1).
double turnOf(QPointF offset) {
    const double theta = std::atan2(offset.y(), offset.x());
    return wrapped((theta + std::numbers::pi / 2) / (2 * std::numbers::pi));
}

int nonNegativeRemainder(std::int64_t value, std::int64_t divisor) {
    const std::int64_t remainder = value % divisor;
    return static_cast<int>(remainder < 0 ? remainder + divisor : remainder);
}

std::int64_t wordsAt(const std::vector<std::int64_t>& words, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < words.size()
               ? words[static_cast<std::size_t>(index)]
               : 0;
}

QColor firstColour(const std::vector<QColor>& colors) {
    return colors.empty() ? Theme::ember() : colors.front();
}

QColor secondColour(const std::vector<QColor>& colors) {
    return colors.size() > 1 ? colors[1] : firstColour(colors);
}

// The secondary text colour on the sigil's dark ground.
QColor secondaryColour() {
    return withOpacity(Theme::cream(), 0.5);
}

QFont bubbleFont() {
    QFont font = design::font(design::TextStyle::caption2);
    font.setWeight(QFont::Medium);
    return font;
}

void paintBubble(QPainter& painter, const QString& text, QPointF topLeft, qreal maxWidth,
                 const QColor& border) {
    const QFont font = bubbleFont();
    const QFontMetricsF metrics(font);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, std::max<qreal>(maxWidth, 1), 1e6), flags, text);
    const qreal textHeight = std::min(needed.height(), 3 * metrics.lineSpacing());
    const QRectF textRect(topLeft + QPointF(8, 5),
                          QSizeF(std::min(needed.width(), maxWidth), textHeight));
    const QRectF bubble = textRect.adjusted(-8, -5, 8, 5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(design::continuousRoundedRect(bubble, 8),
                     withOpacity(Theme::charcoal(), 0.96));
    painter.setPen(QPen(withOpacity(border, 0.6), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(design::continuousRoundedRect(bubble.adjusted(0.5, 0.5, -0.5, -0.5), 7.5));
    painter.setFont(font);
    painter.setPen(Theme::cream());
    painter.setClipRect(textRect, Qt::IntersectClip);
    painter.drawText(QRectF(textRect.topLeft(), QSizeF(maxWidth, textHeight)), flags, text);
    painter.restore();
}

void paintSymbol(QPainter& painter, QSizeF size, const WritingSigil& sigil,
                 const std::vector<QColor>& colors) {
    const std::string_view name =
        !sigil.titleSymbol.empty() && design::SymbolCatalogue::contains(sigil.titleSymbol)
            ? std::string_view(sigil.titleSymbol)
            : design::SymbolCatalogue::flameFill;
    const qreal side = std::min(size.width(), size.height());
    const qreal box = design::SymbolCatalogue::boxForFont(0.14 * side);
    if (!(box > 0)) {
        return;
    }
    const QPointF origin(size.width() / 2 - box / 2, size.height() / 2 - box / 2);
    const QPainterPath symbol = design::SymbolCatalogue::path(name, box).translated(origin);
    if (symbol.isEmpty()) {
        return;
    }
    design::paintShadow(painter, symbol, {firstColour(colors), 0.03 * side, QPointF()});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(symbol, Theme::cream());
    painter.restore();
}

}  // namespace

WritingSigilView::WritingSigilView(WritingSigil sigil, bool showsBackground, bool interactive,
                                   std::vector<QColor> colors, QWidget* parent)
    : QWidget(parent),
      sigil_(std::move(sigil)),
      showsBackground_(showsBackground),
      interactive_(interactive),
      colors_(std::move(colors)),
      zone_(QTimeZone::systemTimeZone()) {
    setMouseTracking(true);
}

qreal WritingSigilView::radius(QSizeF size) {
    const qreal side = std::min(size.width(), size.height());
    // Larger than any window: nothing is drawn or hit rather than blurring a huge core.
    return side > 0 && side <= 16384 ? 0.46 * side : 0;
}

std::optional<WritingSigilView::Part> WritingSigilView::hitTest(QPointF point, QSizeF size,
                                                                const WritingSigil& sigil) {
    const qreal r = radius(size);
    if (!(r > 0) || !std::isfinite(point.x()) || !std::isfinite(point.y())) {
        return std::nullopt;
    }
    const QPointF offset = point - QPointF(size.width() / 2, size.height() / 2);
    const double d = std::hypot(offset.x(), offset.y());
    if (d < 0.3 * r) {
        return Part::core();
    }
    if (d >= 0.36 * r && d < 0.64 * r) {
        // The nearest drawn ring: ring i lies at 0.4 R + i × R / 30.
        const double ring = std::round((d - 0.4 * r) * 30 / r);
        return Part::weekday(static_cast<int>(std::clamp(ring, 0.0, 6.0)));
    }
    const double turn = turnOf(offset);
    if (d >= 0.64 * r && d < 0.891 * r) {
        return Part::hour(nonNegativeRemainder(std::llround(turn * 24), 24));
    }
    const auto count = static_cast<std::int64_t>(sigil.recentDays.size());
    if (d >= 0.891 * r && count > 0) {
        const auto index = static_cast<std::int64_t>(std::floor(static_cast<double>(count) * turn));
        return Part::day(nonNegativeRemainder(index, count));
    }
    return std::nullopt;
}

std::optional<QString> WritingSigilView::tooltip(const Part& part, const WritingSigil& sigil,
                                                 const QTimeZone& zone) {
    static const std::array<const char*, 7> weekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};
    const QString dot = QStringLiteral(" \u00B7 ");
    switch (part.kind) {
        case Part::Kind::weekday: {
            const int index = nonNegativeRemainder(part.index, 7);
            const std::int64_t words = wordsAt(sigil.weekdayWords, part.index);
            QString text =
                QString::fromLatin1(weekdays[static_cast<std::size_t>(index)]) + dot +
                design::Format::compact(words) + QLatin1Char(' ') +
                design::Format::noun(words, QStringLiteral("word"), QStringLiteral("words"));
            if (sigil.peakWeekday() == std::optional<std::int64_t>(part.index)) {
                text += QStringLiteral("\nstrongest day");
            }
            return text;
        }
        case Part::Kind::hour: {
            const std::int64_t words = wordsAt(sigil.hourWords, part.index);
            QString text =
                hourLabel(part.index) + dot + design::Format::compact(words) + QLatin1Char(' ') +
                design::Format::noun(words, QStringLiteral("word"), QStringLiteral("words"));
            if (sigil.peakHour() == std::optional<std::int64_t>(part.index)) {
                text += QStringLiteral("\npeak hour");
            }
            return text;
        }
        case Part::Kind::day: {
            if (part.index < 0 || static_cast<std::size_t>(part.index) >= sigil.recentDays.size()) {
                return std::nullopt;
            }
            const WritingSigil::Bead& bead = sigil.recentDays[static_cast<std::size_t>(part.index)];
            const QString day = dayFormatter(bead.date, zone);
            if (!bead.written()) {
                return day + QStringLiteral(" \u00B7 no writing");
            }
            return day + dot + design::Format::compact(bead.words) + QLatin1Char(' ') +
                   design::Format::noun(bead.words, QStringLiteral("word"),
                                        QStringLiteral("words"));
        }
        case Part::Kind::core:
            return QStringLiteral("Lifetime \u00B7 ") +
                   design::Format::compact(sigil.allTimeWords) + QLatin1Char(' ') +
                   design::Format::noun(sigil.allTimeWords, QStringLiteral("word"),
                                        QStringLiteral("words"));
    }
    return std::nullopt;
}

qreal WritingSigilView::tooltipMaxWidth(QSizeF size) {
    return std::min<qreal>(0.62 * size.width(), 150);
}

QPointF WritingSigilView::tooltipPlacement(QSizeF size, QPointF pointer, qreal maxWidth) {
    const qreal reserved = maxWidth + 24;
    qreal x = pointer.x() > size.width() / 2 ? pointer.x() - reserved - 6 : pointer.x() + 10;
    qreal y = pointer.y() > size.height() / 2 ? pointer.y() - 52 : pointer.y() + 10;
    x = std::min(std::max<qreal>(x, 4), std::max<qreal>(size.width() - reserved, 4));
    y = std::min(std::max<qreal>(y, 4), std::max<qreal>(size.height() - 54, 4));
    return {x, y};
}

int WritingSigilView::paletteIndex(double hue, std::size_t colourCount) {
    const auto count = static_cast<std::int64_t>(std::max<std::size_t>(colourCount, 1));
    return nonNegativeRemainder(std::llround(static_cast<double>(count) * wrapped(hue)), count);
}

QString WritingSigilView::hourLabel(int hour) {
    const int h = nonNegativeRemainder(hour, 24);
    const int clock = h % 12 == 0 ? 12 : h % 12;
    return QString::number(clock) + (h < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString WritingSigilView::dayFormatter(Date date, const QTimeZone& zone) {
    const double seconds = date.secondsSince1970();
    // Outside what a QDateTime can hold (±292 million years) there is no day to name.
    if (!std::isfinite(seconds) || std::abs(seconds) > 9.0e15) {
        return QStringLiteral("?");
    }
    const QDateTime moment =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(seconds * 1000)), zone);
    return QLocale().toString(moment, QStringLiteral("MMM d"));
}

double WritingSigilView::highlighted(const Part& element, double base,
                                     const std::optional<Part>& hovered) {
    const bool bead = element.kind == Part::Kind::day;
    if (!hovered) {
        return bead ? 1.0 : base;
    }
    if (*hovered == element) {
        return element.kind == Part::Kind::core || bead ? 1.0 : std::min(1.5 * base + 0.3, 1.0);
    }
    return bead ? kDimmed : kDimmed * base;
}

void WritingSigilView::draw(QPainter& painter, QSizeF size, const WritingSigil& sigil,
                            const std::vector<QColor>& colors, bool showsBackground,
                            const std::optional<Part>& hovered) {
    const qreal r = radius(size);
    if (!(r > 0)) {
        return;
    }
    const QPointF centre(size.width() / 2, size.height() / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsBackground) {
        QRadialGradient gradient(centre, 0.7 * std::max(size.width(), size.height()));
        gradient.setColorAt(0, withOpacity(Theme::emberDeep(), 0.4));
        gradient.setColorAt(1, Theme::charcoal());
        painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    }

    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < sigil.weekdayRings.size(); ++i) {
        const double v = fraction(sigil.weekdayRings[i]);
        const double opacity =
            highlighted(Part::weekday(static_cast<int>(i)), 0.12 + 0.5 * v, hovered);
        painter.setPen(QPen(withOpacity(Theme::gold(), opacity), 1 + 3 * v));
        const qreal ringRadius = 0.4 * r + static_cast<qreal>(i) * 0.2 * r / 6;
        painter.drawEllipse(centre, ringRadius, ringRadius);
    }

    const QColor spokeColour =
        colors.empty() ? Theme::ember()
                       : colors[static_cast<std::size_t>(paletteIndex(sigil.hue, colors.size()))];
    for (std::size_t h = 0; h < sigil.hourSpokes.size(); ++h) {
        const double v = fraction(sigil.hourSpokes[h]);
        if (v <= 0.02) {
            continue;
        }
        const double opacity =
            highlighted(Part::hour(static_cast<int>(h)), 0.2 + 0.75 * v, hovered);
        painter.setPen(
            QPen(withOpacity(spokeColour, opacity), 1 + 2.5 * v, Qt::SolidLine, Qt::RoundCap));
        const QPointF along = direction(static_cast<double>(h) / 24);
        painter.drawLine(centre + along * (0.64 * r), centre + along * (0.64 * r + 0.3 * r * v));
    }

    painter.setPen(Qt::NoPen);
    const std::size_t beads = sigil.recentDays.size();
    for (std::size_t i = 0; i < beads; ++i) {
        const WritingSigil::Bead& bead = sigil.recentDays[i];
        const QColor fill =
            bead.written() ? firstColour(colors) : withOpacity(secondaryColour(), 0.25);
        painter.setBrush(
            withOpacity(fill, highlighted(Part::day(static_cast<int>(i)), 1.0, hovered)));
        const QPointF at =
            centre + direction(static_cast<double>(i) / static_cast<double>(beads)) * (0.99 * r);
        painter.drawEllipse(at, 2.4, 2.4);
    }

    const qreal coreRadius = r * (0.12 + 0.18 * fraction(sigil.coreFraction));
    const double f = highlighted(Part::core(), 1.0, hovered);
    QPainterPath core;
    core.addEllipse(centre, coreRadius, coreRadius);
    design::paintShadow(painter, core,
                        {withOpacity(firstColour(colors), 0.7 * f), 0.8 * coreRadius, QPointF()});
    QRadialGradient coreGradient(centre, coreRadius);
    coreGradient.setColorAt(0, withOpacity(secondColour(colors), f));
    coreGradient.setColorAt(1, withOpacity(firstColour(colors), f));
    painter.fillPath(core, coreGradient);
    painter.restore();
}

QRectF WritingSigilView::square(const QRectF& rect) {
    const qreal side = std::max<qreal>(0, std::min(rect.width(), rect.height()));
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

void WritingSigilView::paint(QPainter& painter, const QRectF& rect, const WritingSigil& sigil,
                             const std::vector<QColor>& colors, bool showsBackground,
                             const std::optional<Part>& hovered, QPointF pointer,
                             const QTimeZone& zone) {
    const QRectF frame = square(rect);
    if (!(frame.width() > 0)) {
        return;
    }
    const QSizeF size = frame.size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline =
        design::continuousRoundedRect(frame, showsBackground ? kCornerRadius : 0);
    if (showsBackground) {
        painter.fillPath(outline, Theme::charcoal());
    }
    painter.setClipPath(outline, Qt::IntersectClip);
    painter.translate(frame.topLeft());
    draw(painter, size, sigil, colors, showsBackground, hovered);
    paintSymbol(painter, size, sigil, colors);
    if (hovered) {
        if (const std::optional<QString> text = tooltip(*hovered, sigil, zone)) {
            const qreal maxWidth = tooltipMaxWidth(size);
            paintBubble(painter, *text, tooltipPlacement(size, pointer, maxWidth), maxWidth,
                        firstColour(colors));
        }
    }
    painter.restore();
}

void WritingSigilView::setSigil(WritingSigil sigil) {
    sigil_ = std::move(sigil);
    update();
}

void WritingSigilView::setColors(std::vector<QColor> colors) {
    colors_ = std::move(colors);
    update();
}

void WritingSigilView::setShowsBackground(bool showsBackground) {
    showsBackground_ = showsBackground;
    update();
}

void WritingSigilView::setInteractive(bool interactive) {
    interactive_ = interactive;
    if (!interactive_ && hovered_) {
        hovered_.reset();
        update();
    }
}

void WritingSigilView::setTimeZone(const QTimeZone& zone) {
    zone_ = zone;
    update();
}

void WritingSigilView::paintEvent(QPaintEvent* /*event*/) {
    ++paintCount_;
    QPainter painter(this);
    paint(painter, QRectF(rect()), sigil_, colors_, showsBackground_, hovered_, pointer_, zone_);
}

void WritingSigilView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (!interactive_) {
        return;
    }
    const QRectF frame = square(QRectF(rect()));
    const QPointF point = event->position() - frame.topLeft();
    std::optional<Part> part;
    if (frame.contains(event->position())) {
        part = hitTest(point, frame.size(), sigil_);
    }
    // The bubble follows the pointer, so a move repaints whenever a part is hovered.
    const bool changed = part != hovered_ || (part && point != pointer_);
    pointer_ = point;
    hovered_ = part;
    if (changed) {
        update();
    }
}

void WritingSigilView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (hovered_) {
        hovered_.reset();
        update();
    }
}

}  // namespace lexmoor::app::card
