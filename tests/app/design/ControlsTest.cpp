#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ManualAnimationDriver.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/DateRangeMenu.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/QuorvaneMark.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "design/Theme.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;
using app::design::BrandedSheet;
using app::design::DateRangeMenu;
using app::design::DateRangeOption;
using app::design::GlassSegmented;
using app::design::GlassToggle;
using app::design::HeroMetric;
using app::design::PermissionBadge;
using app::design::StatCard;
using app::design::SymbolView;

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

// Rows give their controls what room is left; a toggle and a picker keep their own size in it.
TEST(GlassToggle, AndThePickerKeepTheirNaturalSizeInARoomyRow) {
    qtTestApplication();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* toggle = new GlassToggle(QStringLiteral("Friends only"), &row);
    auto* picker = new QComboBox;
    picker->addItem(QStringLiteral("Words"));
    app::design::GlassSurface* pickerSurface = app::design::glassPicker(picker, &row);
    layout->addWidget(toggle);
    layout->addWidget(pickerSurface);
    row.resize(900, 200);
    row.setAttribute(Qt::WA_DontShowOnScreen);
    row.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(toggle->width(), toggle->sizeHint().width());
    // Its natural height is the one a row's controls share: at least a text field's in glass.
    EXPECT_EQ(pickerSurface->height(),
              pickerSurface->sizeHint().expandedTo(pickerSurface->minimumSize()).height());
    EXPECT_GT(pickerSurface->width(), toggle->width()) << "the picker still takes the width";
    saveArtifact(grab(row, {600, 120}), "controls-roomy-row");
}

bool isEmber(const QColor& c) {
    return c.alpha() > 200 && c.red() > 170 && c.green() < 150 && c.blue() < 110;
}

int emberPixels(const QImage& image, const QRectF& area) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (area.contains(QPointF(x + 0.5, y + 0.5)) && isEmber(image.pixelColor(x, y))) {
                ++count;
            }
        }
    }
    return count;
}

QList<GlassSegmented::Option> threeOptions() {
    return {{QStringLiteral("day"), QStringLiteral("Day")},
            {QStringLiteral("week"), QStringLiteral("Week")},
            {QStringLiteral("quarter"), QStringLiteral("Quarterly report")}};
}

TEST(GlassSegmented, EqualSegmentsWhateverTheTitles) {
    qtTestApplication();
    GlassSegmented control(threeOptions());
    control.setSelection(QStringLiteral("week"));
    const QImage image = renderTransparent(control, QSize(300, control.sizeHint().height()));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(control.segmentRect(i).width(), 94.67, 0.5) << i;
    }
    // The highlight covers the selected segment and nothing beside it.
    EXPECT_GT(emberPixels(image, control.segmentRect(1)), 500);
    EXPECT_EQ(emberPixels(image, control.segmentRect(0)), 0);
    EXPECT_EQ(emberPixels(image, control.segmentRect(2)), 0);

    control.setSelection(QStringLiteral("year"));
    EXPECT_EQ(control.selectedIndex(), -1);
    EXPECT_EQ(emberPixels(renderTransparent(control), control.rect()), 0);

    GlassSegmented empty;
    EXPECT_EQ(empty.sizeHint().height(), 8);
}

TEST(GlassSegmented, ClicksEmitTheValueAndLeaveTheSelectionToTheScreen) {
    qtTestApplication();
    GlassSegmented control(threeOptions());
    control.setSelection(QStringLiteral("week"));
    control.setAttribute(Qt::WA_DontShowOnScreen);
    control.resize(300, control.sizeHint().height());
    control.show();
    QSignalSpy clicked(&control, &GlassSegmented::valueClicked);
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(1).center().toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, {}, control.segmentRect(2).center().toPoint());
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("week"));
    EXPECT_EQ(clicked[1][0].toString(), QStringLiteral("quarter"));
    EXPECT_EQ(control.selectedIndex(), 1);
    // A press in one segment released in another is no click.
    QTest::mousePress(&control, Qt::LeftButton, {}, control.segmentRect(0).center().toPoint());
    QTest::mouseRelease(&control, Qt::LeftButton, {}, control.segmentRect(2).center().toPoint());
    EXPECT_EQ(clicked.size(), 2);
}

QStringList labelTexts(QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

TEST(GlassLabeled, ASecondaryLabelInTheFormsLabelPlace) {
    qtTestApplication();
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* field = new QLineEdit();
    QLabel* label =
        app::design::GlassLabeled::addRow(*layout, QStringLiteral("<b>Project</b>"), field);
    EXPECT_EQ(layout->labelForField(field), label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->foregroundRole(), QPalette::PlaceholderText);
}

// A subtitle shows only under a title; the content follows the header, or leads without one.
TEST(Panel, HeaderOnlyWithATitle) {
    qtTestApplication();
    const struct {
        std::optional<QString> title;
        std::optional<QString> subtitle;
        QStringList shown;
    } rows[] = {
        {QStringLiteral("Words"), QStringLiteral("This year"), {"Words", "This year", "body"}},
        {QStringLiteral("Words"), std::nullopt, {"Words", "body"}},
        {std::nullopt, QStringLiteral("This year"), {"body"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown.join(QLatin1Char(' ')).toStdString());
        app::design::Panel panel(row.title, row.subtitle);
        auto* body = new QLabel(QStringLiteral("body"));
        panel.setContent(body);
        grab(panel, QSize(400, 200));
        EXPECT_EQ(labelTexts(panel), row.shown);
        EXPECT_EQ(body->x(), 20);
        if (!row.title) {
            EXPECT_EQ(body->y(), 20);
        }
    }
}

TEST(HeroMetric, UpperCasesByUnicodeAndShrinksToHalfBeforeEliding) {
    qtTestApplication();
    const QLocale saved;
    for (const char* locale : {"en_US", "tr_TR"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        HeroMetric metric(QStringLiteral("12,345"), QStringLiteral("Active time"));
        EXPECT_EQ(metric.label().text(), QStringLiteral("ACTIVE TIME"));
    }
    QLocale::setDefault(saved);

    HeroMetric metric(QStringLiteral("1,234,567,890 words across every project"),
                      QStringLiteral("Net words"), QStringLiteral("since 2023"));
    grab(metric, QSize(220, 120));
    const auto fitted = metric.value().fitted();
    EXPECT_EQ(fitted.font.pixelSize(), 22);
    EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026))) << fitted.text.toStdString();

    HeroMetric fits(QStringLiteral("42"), QStringLiteral("Streak"));
    grab(fits, QSize(220, 120));
    EXPECT_EQ(fits.value().fitted().font.pixelSize(), 44);
}

TEST(StatCard, OptionalRowsAndSymbolAndTheValueFitsTo60Percent) {
    qtTestApplication();
    StatCard full(QStringLiteral("Today"), QStringLiteral("1,204"), QStringLiteral("words"),
                  std::string("target"), app::design::Theme::ember());
    EXPECT_EQ(labelTexts(full), (QStringList{QStringLiteral("TODAY"), QStringLiteral("words")}));
    EXPECT_EQ(full.findChildren<SymbolView*>().size(), 1);

    StatCard bare(QStringLiteral("Today"), QStringLiteral("1,204"), std::nullopt, std::nullopt,
                  app::design::Theme::ember());
    EXPECT_EQ(labelTexts(bare), QStringList{QStringLiteral("TODAY")});
    EXPECT_TRUE(bare.findChildren<SymbolView*>().isEmpty());

    StatCard longValue(QStringLiteral("Words"), QStringLiteral("9,876,543,210,123 words"),
                       std::nullopt, std::nullopt, app::design::Theme::ember());
    grab(longValue, QSize(200, 120));
    const auto fitted = longValue.value().fitted();
    EXPECT_EQ(fitted.font.pixelSize(), 17);  // 28 × 0.6, rounded up
    EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026)));
}

TEST(PermissionBadge, LabelsAndColours) {
    qtTestApplication();
    QWidget host;
    const QColor secondary = app::design::Theme::secondaryText(host.palette());
    const struct {
        PermissionState state;
        const char* text;
        QColor colour;
    } rows[] = {
        {PermissionState::granted, "Granted", QColor(0x34, 0xC7, 0x59)},
        {PermissionState::denied, "Not Granted", QColor(0xFF, 0x95, 0x00)},
        {PermissionState::notDetermined, "Not Requested", secondary},
        {PermissionState::notApplicable, "Not Applicable", secondary},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        PermissionBadge badge(row.state, &host);
        EXPECT_EQ(badge.text(), QString::fromLatin1(row.text));
        EXPECT_EQ(badge.colour(), row.colour);
        // The capsule's fill beside the text: the colour at 15 %.
        const QImage image = renderTransparent(badge, badge.sizeHint());
        const QColor fill = image.pixelColor(4, image.height() / 2);
        EXPECT_NEAR(fill.alphaF(), 0.15 * row.colour.alphaF(), 0.02);
        if (row.colour.alpha() == 255) {
            EXPECT_TRUE(near(QColor(fill.red(), fill.green(), fill.blue()), row.colour, 20));
        }
    }
}

TEST(EmptyStateView, TheMessageWrapsCentredWithin420) {
    qtTestApplication();
    const QString message = QStringLiteral(
        "Sessions appear here once you write in a tracked application for a minute or more; "
        "nothing has been recorded in this range yet, so there is nothing to show.");
    app::design::EmptyStateView view(QStringLiteral("No sessions"), message, "books.vertical");
    grab(view, QSize(900, 500));
    const QLabel& label = view.message();
    EXPECT_EQ(label.text(), message);
    EXPECT_EQ(label.width(), 420);
    EXPECT_GE(label.height(), 2 * label.fontMetrics().height()) << "two lines or more";
    EXPECT_NEAR(label.geometry().center().x(), view.width() / 2, 2);
}

TEST(BrandedSheet, SymbolTileOrTheMark) {
    qtTestApplication();
    BrandedSheet withMark(QStringLiteral("New project"), std::nullopt, std::nullopt, 480,
                          std::nullopt, false);
    BrandedSheet withSymbol(QStringLiteral("New project"), QStringLiteral("Set a target"),
                            std::string("target"), 480, std::nullopt, false);
    const QImage mark = renderTransparent(withMark.header(), QSize(480, 64));
    const QImage symbol = renderTransparent(withSymbol.header(), QSize(480, 64));
    // The icon sits 22 px in, vertically centred in the header.
    const QRect icon(22, (64 - 32) / 2, 32, 32);
    QImage reference(mark.size(), QImage::Format_ARGB32_Premultiplied);
    reference.fill(Qt::transparent);
    {
        QPainter painter(&reference);
        painter.setRenderHint(QPainter::Antialiasing);
        app::design::QuorvaneMark::paint(painter, icon);
    }
    EXPECT_EQ(mark.copy(icon), reference.copy(icon));
    EXPECT_NE(symbol.copy(icon), reference.copy(icon));
    EXPECT_TRUE(isEmber(symbol.pixelColor(icon.left() + 3, icon.center().y())));
}

TEST(BrandedSheet, HeightFollowsTheContentOrStaysFixed) {
    qtTestApplication();
    BrandedSheet sheet(QStringLiteral("Details"), std::nullopt, std::nullopt, 480, std::nullopt,
                       false);
    auto* content = new QWidget();
    content->setFixedSize(200, 100);
    sheet.setContent(content);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();
    EXPECT_EQ(sheet.width(), 480);
    EXPECT_EQ(sheet.height(), sheet.header().height() + 100 + 2 * 22);

    for (const bool scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "scrolls" : "fixed");
        BrandedSheet tall(QStringLiteral("Details"), std::nullopt, std::nullopt, 480, 300, scrolls);
        auto* column = new QWidget();
        column->setMinimumHeight(900);
        tall.setContent(column);
        tall.setAttribute(Qt::WA_DontShowOnScreen);
        tall.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(tall.height(), 300);
        EXPECT_EQ(tall.scrollArea() != nullptr, scrolls);
        const auto bars = tall.findChildren<QScrollBar*>();
        const bool scrollable = std::any_of(bars.begin(), bars.end(), [](QScrollBar* bar) {
            return bar->isVisible() && bar->orientation() == Qt::Vertical && bar->maximum() > 0;
        });
        EXPECT_EQ(scrollable, scrolls);
    }
}

TEST(BrandedSheet, EscapeClosesOnlyThroughTheCancelButton) {
    qtTestApplication();
    BrandedSheet sheet(QStringLiteral("Edit goal"), std::nullopt, std::nullopt, 420, 200, false);
    auto* content = new QWidget();
    auto* cancel = app::design::brandButton(QStringLiteral("Cancel"), false, content);
    (new QVBoxLayout(content))->addWidget(cancel);
    QObject::connect(cancel, &QAbstractButton::clicked, &sheet, &QDialog::reject);
    sheet.setContent(content);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();

    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_TRUE(sheet.isVisible()) << "no cancel button named: Escape does nothing";

    sheet.setCancelButton(cancel);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST(BrandedSheet, ReturnInAFieldClicksNoButtonButAFocusedButtonTakesIt) {
    qtTestApplication();
    BrandedSheet sheet(QStringLiteral("Edit goal"), std::nullopt, std::nullopt, 420, 200, false);
    auto* content = new QWidget();
    auto* field = new QLineEdit(content);
    // A plain push button in a dialog is its default: Return anywhere would click it.
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
    auto* column = new QVBoxLayout(content);
    column->addWidget(field);
    column->addWidget(cancel);
    QObject::connect(cancel, &QAbstractButton::clicked, &sheet, &QDialog::reject);
    sheet.setContent(content);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    sheet.show();

    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        field->setFocus();
        field->setText(QStringLiteral("typing"));
        QTest::keyClick(field, key);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(field->text(), QStringLiteral("typing"));
    }

    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_FALSE(sheet.isVisible());
}

// The writer's scheme is the dashboard window's own palette; a sheet is a window of its own
// and would otherwise wear the desktop's.
TEST(BrandedSheet, WearsTheSchemeOfTheWindowItCoversAndFollowsIt) {
    qtTestApplication();
    QWidget window;
    window.setPalette(app::design::darkPalette());
    BrandedSheet sheet(QStringLiteral("Edit goal"), std::nullopt, std::nullopt, 420, 200, false,
                       &window);
    EXPECT_EQ(sheet.palette().color(QPalette::Window),
              app::design::darkPalette().color(QPalette::Window));
    window.setPalette(app::design::lightPalette());
    EXPECT_EQ(sheet.palette().color(QPalette::Window),
              app::design::lightPalette().color(QPalette::Window));
}

TEST(DateRangeMenu, NineRangesInOrderOneCheckedAndAChoiceEmitsAtOnce) {
    qtTestApplication();
    DateRangeMenu menu(DateRangeOption::thisWeek);
    QSignalSpy chosen(&menu, &DateRangeMenu::rangeChosen);
    const QList<QAction*> actions = menu.menu()->actions();
    QStringList titles;
    QStringList checked;
    for (QAction* action : actions) {
        titles << action->text();
        if (action->isChecked()) {
            checked << action->text();
        }
    }
    EXPECT_EQ(titles, (QStringList{"Today", "Yesterday", "This week", "Last week", "This month",
                                   "Last month", "This year", "Last year", "All time"}));
    EXPECT_EQ(checked, QStringList{"This week"});
    EXPECT_EQ(menu.popupMode(), QToolButton::InstantPopup);

    actions[3]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<DateRangeOption>(), DateRangeOption::lastWeek);
    // The screen sets the range back; until then the menu shows the one it has.
    EXPECT_EQ(menu.range(), DateRangeOption::thisWeek);
    menu.setRange(DateRangeOption::lastWeek);
    EXPECT_TRUE(actions[3]->isChecked());
    EXPECT_FALSE(actions[2]->isChecked());
}

}  // namespace
}  // namespace lexmoor::testing
