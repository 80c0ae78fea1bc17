#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"

namespace lexmoor::testing {
namespace {

using app::design::ColorScheme;

QColor centreOf(QWidget& widget) {
    QCoreApplication::processEvents();  // the palette reaches a widget by posted events
    return widget.grab().toImage().pixelColor(widget.width() / 2, widget.height() / 2);
}

// A list divider is made once and lives through switches between light and dark.
TEST(ScreenPieces, ADividerTakesTheColourOfTheSchemeInForceWhenItPaints) {
    qtTestApplication();
    QWidget page;
    page.setAutoFillBackground(true);
    QFrame* line = app::screens::divider(&page);
    line->resize(40, 3);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();

    const QColor light = centreOf(*line);
    {
        ScopedApplicationScheme dark(ColorScheme::dark);
        const QColor onDark = centreOf(*line);
        EXPECT_NE(onDark, light);
        // Light ink on the dark background.
        EXPECT_GT(onDark.lightnessF(), app::design::paletteFor(ColorScheme::dark)
                                           .color(QPalette::Window)
                                           .lightnessF());
    }
    EXPECT_EQ(centreOf(*line), light);
}

}  // namespace
}  // namespace lexmoor::testing
