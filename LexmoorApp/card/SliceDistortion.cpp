#include "card/SliceDistortion.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace lexmoor::app::card {

namespace {

double finiteOr0(double value) {
    return std::isfinite(value) ? value : 0;
}

}  // namespace

std::vector<SliceDistortion::Slice> SliceDistortion::slices(QSizeF size, double time,
                                                            double amplitude, double wavelength,
                                                            double speed, int sliceCount) {
    std::vector<Slice> result;
    if (sliceCount <= 0 || !(size.width() > 0) || !(size.height() > 0) ||
        !std::isfinite(size.width()) || !std::isfinite(size.height())) {
        return result;
    }
    time = finiteOr0(time);
    amplitude = finiteOr0(amplitude);
    speed = finiteOr0(speed);
    const bool waves = wavelength > 0 && std::isfinite(wavelength);
    const double height = size.height() / sliceCount;
    result.reserve(static_cast<std::size_t>(sliceCount));
    for (int i = 0; i < sliceCount; ++i) {
        const double y = i * height;
        const double along = waves ? y / wavelength * 2 * std::numbers::pi : 0;
        result.push_back(
            {QRectF(0, y, size.width(), height + 1), std::sin(time * speed + along) * amplitude});
    }
    return result;
}

void SliceDistortion::paint(QPainter& painter, QSizeF size, double time, double amplitude,
                            double wavelength, double speed, const Content& content,
                            int sliceCount) {
    const std::vector<Slice> bands = slices(size, time, amplitude, wavelength, speed, sliceCount);
    if (bands.empty() || !content) {
        return;
    }
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // Checked as doubles: a huge size must not overflow the conversion to int.
    const double columns = std::ceil(size.width() * ratio);
    const double rows = std::ceil(size.height() * ratio);
    if (!(columns >= 1 && columns <= 16384 && rows >= 1 && rows <= 16384)) {
        return;
    }
    const QSize pixels(static_cast<int>(columns), static_cast<int>(rows));
    QImage frame(pixels, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(ratio);
    frame.fill(Qt::transparent);
    {
        QPainter framePainter(&frame);
        content(framePainter, size, time);
    }
    const QRectF whole(QPointF(0, 0), size);
    for (const Slice& band : bands) {
        painter.save();
        painter.setClipRect(band.mask, Qt::IntersectClip);
        painter.drawImage(whole.translated(band.shift, 0), frame);
        painter.restore();
    }
}

}  // namespace lexmoor::app::card
