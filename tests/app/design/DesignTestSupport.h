#pragma once

#include <gtest/gtest.h>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <cmath>

#include "app/QtTestApplication.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "design/ColorScheme.h"

namespace lexmoor::testing {

// The widget on a window-coloured backdrop, as a user sees it.
inline QImage renderOpaque(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline void saveDesignArtifact(const QImage& image, const QString& name) {
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/design"));
    EXPECT_TRUE(image.save(QStringLiteral(QUORVANE_TEST_ARTIFACTS "/design/") + name));
}

// Components of two colours agree within `tolerance` (colours keep 16 bits per channel).
inline ::testing::AssertionResult colourNear(const QColor& actual, double red, double green,
                                             double blue, double alpha = 1.0,
                                             double tolerance = 0.002) {
    const double got[] = {actual.redF(), actual.greenF(), actual.blueF(), actual.alphaF()};
    const double wanted[] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(got[i] - wanted[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                   << "), wanted (" << red << ", " << green << ", " << blue << ", " << alpha << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A pixel of a premultiplied picture, unpremultiplied.
inline QColor pixelAt(const QImage& image, int x, int y) {
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

}  // namespace lexmoor::testing
