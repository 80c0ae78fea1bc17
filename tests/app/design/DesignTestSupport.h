#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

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

// Points of a 36 x 20 switch's keyboard focus ring, from the switch's top left: the middle of
// its 2 px band above, below, before and after the capsule, past a 1 px gap of page.
inline constexpr QPoint kSwitchRingBand[] = {{18, -2}, {18, 21}, {-2, 10}, {37, 10}};

// Whether `picture` of `window` shows the whole focus ring of `target` (a switch) in the
// highlight, none of it cut off by what holds the switch.
inline ::testing::AssertionResult showsSwitchRing(const QImage& picture, const QWidget& window,
                                                  const QWidget& target) {
    const QColor ring = target.palette().color(QPalette::Highlight);
    const QPoint origin = target.mapTo(&window, QPoint());
    for (const QPoint& band : kSwitchRingBand) {
        const QPoint at = origin + band;
        if (!picture.rect().contains(at)) {
            return ::testing::AssertionFailure() << "ring outside the picture";
        }
        const QColor seen = pixelAt(picture, at.x(), at.y());
        if (!colourNear(seen, ring.redF(), ring.greenF(), ring.blueF(), 1.0, 0.06)) {
            return ::testing::AssertionFailure()
                   << "at " << band.x() << "," << band.y() << " "
                   << seen.name(QColor::HexArgb).toStdString() << ", not the ring's "
                   << ring.name().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

// Brings the keyboard focus to `target` in its active window as a writer does, by Tab: a
// step back and forward again.
inline void tabTo(QWidget& target) {
    target.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&target, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
}

// The controls Tab reaches inside `area`, in its active window, whose keyboard focus does not
// show: the window looks the same around them (their own rect and a focus ring's reach) with
// the focus as without it. Controls out of sight (scrolled away) are left out.
inline std::vector<std::string> tabStopsWithoutVisibleFocus(QWidget& area) {
    QWidget& window = *area.window();
    std::vector<QPointer<QWidget>> stops;
    for (QWidget* widget = area.nextInFocusChain(); widget != &area && stops.size() < 500;
         widget = widget->nextInFocusChain()) {
        if (area.isAncestorOf(widget) && widget->isVisibleTo(&window) && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
            widget->focusProxy() == nullptr && !widget->visibleRegion().isEmpty()) {
            stops.emplace_back(widget);
        }
    }
    std::vector<std::string> unseen;
    for (const QPointer<QWidget>& stop : stops) {
        if (stop.isNull()) {
            continue;
        }
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        QCoreApplication::processEvents();
        const QImage without = renderOpaque(window);
        stop->setFocus(Qt::TabFocusReason);
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        QCoreApplication::processEvents();
        const QImage with = renderOpaque(window);
        const QRect around = QRect(stop->mapTo(&window, QPoint()), stop->size())
                                 .adjusted(-4, -4, 4, 4)
                                 .intersected(window.rect());
        bool differs = false;
        for (int y = around.top(); y <= around.bottom() && !differs; ++y) {
            for (int x = around.left(); x <= around.right() && !differs; ++x) {
                differs = with.pixel(x, y) != without.pixel(x, y);
            }
        }
        if (!differs) {
            unseen.push_back(std::string(stop->metaObject()->className()) + " \"" +
                             stop->objectName().toStdString() + "\"");
        }
    }
    return unseen;
}

}  // namespace lexmoor::testing
