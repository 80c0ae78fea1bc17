#include "card/WriterCardExporter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

#include "card/WriterCardView.h"

namespace lexmoor::app::card {

std::optional<QByteArray> WriterCardExporter::pngData(const WriterCardData& data, qreal scale) {
    if (!std::isfinite(scale) || scale <= 0 || scale > kMaximumScale) {
        return std::nullopt;
    }
    WriterCardView view(data, false, kWidth, 0, kCornerRadius);
    view.resize(view.sizeHint());
    const QSize pixels(static_cast<int>(std::ceil(view.width() * scale)),
                       static_cast<int>(std::ceil(view.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // render() rather than grab(): grab() fills the window background into the corners. Only
    // the card's own painting goes in, so what lies outside its outline stays transparent.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace lexmoor::app::card
