#include "app/support/Grab.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QWidget>

#include "app/QtTestApplication.h"
#include "design/Fonts.h"

namespace lexmoor::testing {

void pinFonts() {
    // The test application loads the packaged faces and makes DejaVu Sans the application
    // font, so a picture looks the same on every machine.
    qtTestApplication();
    app::design::installApplicationFonts();
}

namespace {

// Shown off screen at `size`, with its layouts done, so children are placed as a user sees
// them; reports whether it had to show the widget.
bool prepare(QWidget& widget, QSize size) {
    pinFonts();
    const bool wasHidden = !widget.isVisible();
    if (wasHidden) {
        widget.setAttribute(Qt::WA_DontShowOnScreen);
        widget.show();
    }
    if (size.isValid()) {
        widget.resize(size);
    }
    if (QLayout* layout = widget.layout()) {
        layout->activate();
    }
    QCoreApplication::sendPostedEvents();
    return wasHidden;
}

}  // namespace

QImage grab(QWidget& widget, QSize size) {
    const bool shown = prepare(widget, size);
    QImage image = widget.grab().toImage();
    image.setDevicePixelRatio(1);
    if (shown) {
        widget.hide();
    }
    return image;
}

QImage renderTransparent(QWidget& widget, QSize size) {
    const bool shown = prepare(widget, size);
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    // Without DrawWindowBackground, only what the widget and its children paint lands.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (shown) {
        widget.hide();
    }
    return image;
}

QString artifactsFolder() {
    return QStringLiteral(QUORVANE_TEST_ARTIFACTS);
}

QString saveArtifact(const QImage& image, const QString& name) {
    const QDir folder(artifactsFolder());
    if (!folder.mkpath(QStringLiteral("."))) {
        ADD_FAILURE() << "cannot make " << artifactsFolder().toStdString();
        return {};
    }
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return path;
}

QColor inkOf(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QColor ink(Qt::transparent);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = argb.pixelColor(x, y);
            if (pixel.alpha() > ink.alpha()) {
                ink = pixel;
            }
        }
    }
    return ink;
}

}  // namespace lexmoor::testing
