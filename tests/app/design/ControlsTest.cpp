#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ManualAnimationDriver.h"
#include "design/BrandButton.h"
#include "design/GlassSwitch.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;
using app::design::GlassToggle;

// A label of exactly 40 × 16: an icon of that size and no text.
void giveFixedLabel(BrandButton& button) {
    QPixmap pixmap(40, 16);
    pixmap.fill(Qt::transparent);
    button.setIcon(QIcon(pixmap));
    button.setIconSize(QSize(40, 16));
}

double alphaAt(BrandButton& button, QPoint point) {
    return renderTransparent(button).pixelColor(point).alphaF();
}

bool near(const QColor& a, const QColor& b, int tolerance = 12) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(BrandButton, PaddingAroundTheLabel) {
    qtTestApplication();
    for (const bool prominent : {false, true}) {
        for (const auto& [compact, size] :
             {std::pair{true, QSize(58, 26)}, {false, QSize(72, 30)}}) {
            SCOPED_TRACE(std::string(prominent ? "prominent" : "glass") +
                         (compact ? " compact" : " regular"));
            BrandButton button(QString(), prominent);
            button.setCompact(compact);
            giveFixedLabel(button);
            EXPECT_EQ(button.sizeHint(), size);
        }
    }
}

// Opacity read as the alpha of a fill pixel against the same button drawn normally.
TEST(BrandButton, DisabledHalvesAndPressingFadesTo085) {
    qtTestApplication();
    for (const bool prominent : {false, true}) {
        SCOPED_TRACE(prominent ? "prominent" : "glass");
        ManualAnimationDriver driver;
        BrandButton button(QStringLiteral("Save"), prominent);
        button.setAttribute(Qt::WA_DontShowOnScreen);
        button.show();
        button.resize(button.sizeHint());
        const QPoint fill(4, button.height() / 2);
        const double normal = alphaAt(button, fill);
        ASSERT_GT(normal, 0.3);

        QTest::mousePress(&button, Qt::LeftButton);
        driver.advance(60);
        const double midway = alphaAt(button, fill) / normal;
        EXPECT_GT(midway, 0.855);
        EXPECT_LT(midway, 0.99);
        driver.advance(60);
        EXPECT_NEAR(alphaAt(button, fill) / normal, 0.85, 0.01);

        // Disabled while pressed: half strength at once, without a fade.
        button.setEnabled(false);
        EXPECT_NEAR(alphaAt(button, fill) / normal, 0.5, 0.01);
        QTest::mouseRelease(&button, Qt::LeftButton);
        EXPECT_NEAR(alphaAt(button, fill) / normal, 0.5, 0.01);
        button.setEnabled(true);
        EXPECT_NEAR(alphaAt(button, fill) / normal, 1.0, 0.01);
    }
}

// The prominent button's white rim lies on its outermost pixels; the glass one has none.
TEST(BrandButton, ProminentRimOnTheOuterPixels) {
    qtTestApplication();
    for (const bool prominent : {false, true}) {
        SCOPED_TRACE(prominent ? "prominent" : "glass");
        BrandButton button(QStringLiteral("Publish"), prominent);
        const QImage image = grab(button, button.sizeHint());
        const int middle = image.height() / 2;
        const QColor edge = image.pixelColor(0, middle);
        const QColor inside = image.pixelColor(3, middle);
        const QColor top = image.pixelColor(image.width() / 2, 0);
        const QColor below = image.pixelColor(image.width() / 2, 3);
        EXPECT_EQ(edge.blue() > inside.blue() + 15, prominent);
        EXPECT_EQ(top.blue() > below.blue() + 15, prominent);
        if (prominent) {
            EXPECT_TRUE(near(inside, app::design::Theme::ember(), 40))
                << inside.name().toStdString();
        }
    }
}

struct SwitchProbe {
    QImage image;
    QColor at(int x) const { return image.pixelColor(x, 10); }
};

SwitchProbe probe(GlassToggle& toggle) {
    return {renderTransparent(toggle.glassSwitch())};
}

TEST(GlassToggle, ClickSlidesOnAndOnlyTheSwitchToggles) {
    qtTestApplication();
    ManualAnimationDriver driver;
    GlassToggle toggle(QStringLiteral("Show in menu bar"));
    toggle.setAttribute(Qt::WA_DontShowOnScreen);
    toggle.show();
    int changes = 0;
    QObject::connect(&toggle, &GlassToggle::toggled, [&changes] { ++changes; });

    QTest::mouseClick(&toggle.label(), Qt::LeftButton);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_EQ(changes, 0);

    QTest::mouseClick(&toggle.glassSwitch(), Qt::LeftButton);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(changes, 1);
    driver.advance(150);
    const SwitchProbe on = probe(toggle);
    EXPECT_TRUE(near(on.at(6), app::design::Theme::accent())) << on.at(6).name().toStdString();
    EXPECT_TRUE(near(on.at(26), Qt::white, 4)) << "knob at the right";
    EXPECT_FALSE(near(on.at(10), Qt::white, 40));

    // Set in code: the same slide, midway at half its time.
    toggle.setChecked(false);
    driver.advance(75);
    EXPECT_NEAR(toggle.glassSwitch().position(), 0.5, 0.01);
    const SwitchProbe midway = probe(toggle);
    EXPECT_TRUE(near(midway.at(18), Qt::white, 4));
    EXPECT_FALSE(near(midway.at(6), Qt::white, 40));
    EXPECT_FALSE(near(midway.at(30), Qt::white, 40));
    driver.advance(75);
    const SwitchProbe off = probe(toggle);
    EXPECT_TRUE(near(off.at(10), Qt::white, 4)) << "knob at the left";
    EXPECT_LT(off.at(30).alphaF(), 0.3) << "faint capsule";
}

}  // namespace
}  // namespace lexmoor::testing
