#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/Contrast.h"
#include "charts/ChartStyle.h"
#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/Disclosure.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "shell/views/LaunchViews.h"

namespace lexmoor::testing {
namespace {

using app::design::BrandButton;
using app::design::BrandedSheet;
using app::design::DisclosureButton;
using app::design::GlassSegmented;
using app::design::GlassSwitch;
using app::design::GlassToggle;

void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

void wheelDown(QWidget& target) {
    const QPointF centre = QRectF(target.rect()).center();
    QWheelEvent wheel(centre, target.mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &wheel);
}

// The pixels of the ring's band around `outline` in `picture` of `window`, which read as the
// unfocused look when no ring shows there.
std::array<QColor, 4> bandPixels(const QImage& picture, const QWidget& window,
                                 const QWidget& outline) {
    const QPoint origin = outline.mapTo(&window, QPoint());
    std::array<QColor, 4> pixels;
    const std::array<QPoint, 4> band = ringBand(outline.size());
    for (std::size_t side = 0; side < band.size(); ++side) {
        pixels[side] = pixelAt(picture, origin.x() + band[side].x(), origin.y() + band[side].y());
    }
    return pixels;
}

// The ring stands 3:1 from the accent that fills a control as well as from the page beyond
// it, so it reads as a ring around the control and never as a larger control: measured on the
// control's leading side, the fill just inside its edge, the band, and the page past the band.
void expectRingStandsApartFromFillAndPage(const QImage& picture, const QWidget& window,
                                          const QWidget& outline) {
    const QPoint origin = outline.mapTo(&window, QPoint());
    const int middle = origin.y() + outline.height() / 2;
    const QColor fill = pixelAt(picture, origin.x() + 4, middle);
    const QColor ring = pixelAt(picture, origin.x() - 2, middle);
    const QColor page = pixelAt(picture, origin.x() - 6, middle);
    EXPECT_GE(contrastRatio(ring, fill), 3.0)
        << "ring " << ring.name().toStdString() << " on fill " << fill.name().toStdString();
    EXPECT_GE(contrastRatio(ring, page), 3.0)
        << "ring " << ring.name().toStdString() << " on page " << page.name().toStdString();
}

TEST(ControlManners, PickersSpinBoxesAndSlidersTakeTheWheelOnlyWithFocus) {
    qtTestApplication();
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<QString(QWidget&)> value;
    };
    const Case cases[] = {
        {"picker",
         [](QWidget* parent) {
             auto* picker = new QComboBox(parent);
             picker->addItems({"Embers", "Still", "Aurora"});
             return picker;
         },
         [](QWidget& w) { return static_cast<QComboBox&>(w).currentText(); }},
        {"glass picker",
         [](QWidget* parent) {
             auto* picker = new QComboBox();
             picker->addItems({"Embers", "Still", "Aurora"});
             return app::design::glassPicker(picker, parent);
         },
         [](QWidget& w) { return w.findChild<QComboBox*>()->currentText(); }},
        {"spin box",
         [](QWidget* parent) {
             auto* spin = new QSpinBox(parent);
             spin->setRange(0, 24);
             spin->setValue(5);
             return spin;
         },
         [](QWidget& w) { return static_cast<QSpinBox&>(w).text(); }},
        {"date field",
         [](QWidget* parent) {
             return app::design::glassControl(new QDateEdit(QDate(2024, 3, 15)), parent);
         },
         [](QWidget& w) { return w.findChild<QDateEdit*>()->text(); }},
        {"slider",
         [](QWidget* parent) {
             auto* slider = new QSlider(Qt::Horizontal, parent);
             slider->setRange(0, 10);
             slider->setValue(5);
             return slider;
         },
         [](QWidget& w) { return QString::number(static_cast<QSlider&>(w).value()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea page;
        auto* column = new QWidget();
        auto* layout = new QVBoxLayout(column);
        auto* other = new QLineEdit(column);
        layout->addWidget(other);
        QWidget* wrapper = c.make(column);
        layout->addWidget(wrapper);
        layout->addSpacing(2000);
        page.setWidget(column);
        page.setWidgetResizable(true);
        page.resize(400, 300);
        showActive(page);
        other->setFocus();
        // The control proper: the one inside a glass wrapper.
        QWidget* control = wrapper;
        if (auto* inner = wrapper->findChild<QComboBox*>()) {
            control = inner;
        } else if (auto* field = wrapper->findChild<QDateEdit*>()) {
            control = field;
        }
        // A real wheel would hand focus to a control that takes it from the wheel.
        EXPECT_NE(control->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);

        const QString before = c.value(*wrapper);
        wheelDown(*control);
        EXPECT_EQ(c.value(*wrapper), before) << "changed without focus";
        EXPECT_TRUE(other->hasFocus());

        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        wheelDown(*control);
        EXPECT_NE(c.value(*wrapper), before) << "unchanged with focus";
    }
}

TEST(ControlManners, APickersListIsAsWideAsItsWidestItemAndWearsItsWindowsScheme) {
    qtTestApplication();
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass picker" : "plain picker");
        QWidget window;
        window.setPalette(app::design::darkPalette());
        auto* layout = new QHBoxLayout(&window);
        auto* picker = new QComboBox();
        picker->addItems({"System", "Light", "Dark", "Followers"});
        picker->setFixedWidth(46);
        layout->addWidget(glass ? static_cast<QWidget*>(app::design::glassPicker(picker, &window))
                                : picker);
        layout->addStretch(1);
        window.resize(400, 120);
        showActive(window);
        picker->showPopup();
        QAbstractItemView* list = picker->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
        EXPECT_EQ(list->window()->palette().color(QPalette::Window),
                  app::design::darkPalette().color(QPalette::Window));
        picker->hidePopup();
    }
}

// A list drawn at the width the picker gives it looks as it does with room to spare: no item
// is elided, whatever the picker's own width.
TEST(ControlManners, APickersListHoldsTheFullTextOfItsLongestItem) {
    qtTestApplication();
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass ? "glass picker" : "plain picker");
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* picker = new QComboBox();
        picker->addItems(
            {"Manual", "Automatic (selected applications only, in every window)", "Off"});
        picker->setFixedWidth(90);
        layout->addWidget(glass ? static_cast<QWidget*>(app::design::glassPicker(picker, &window))
                                : picker);
        layout->addStretch(1);
        window.resize(400, 120);
        showActive(window);
        picker->showPopup();
        QAbstractItemView* list = picker->view();
        QWidget* popup = list->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage given = list->viewport()->grab().toImage();
        popup->resize(popup->width() + 400, popup->height());
        QCoreApplication::processEvents();
        ASSERT_GE(list->viewport()->width(), given.width() + 300);
        // The long item's row, short of the row's trailing edge (where the frame and the
        // highlight's end are drawn), looks the same: its text was not elided.
        const QRect row = list->visualRect(list->model()->index(1, 0))
                              .intersected(given.rect())
                              .adjusted(0, 0, -8, 0);
        const QImage roomy = list->viewport()->grab().toImage();
        EXPECT_EQ(given.copy(row).convertToFormat(QImage::Format_ARGB32),
                  roomy.copy(row).convertToFormat(QImage::Format_ARGB32));
        if (glass) {
            saveDesignArtifact(given, QStringLiteral("control-manners-picker-long-item.png"));
        }
        picker->hidePopup();
    }
}

TEST(ControlManners, ScrollBarsAreThinAndHaveNoArrowButtons) {
    qtTestApplication();
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    bar.setPageStep(100);
    bar.setSingleStep(1);
    EXPECT_LE(bar.sizeHint().width(), 10);
    bar.resize(bar.sizeHint().width(), 300);
    // Where Fusion has its down arrow, the track lies: a click there pages.
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar.width() / 2, 296));
    EXPECT_EQ(bar.value(), 100);
}

TEST(ControlManners, TheSegmentedControlsArrowsChooseTheNeighbouringSegment) {
    qtTestApplication();
    GlassSegmented segmented({{1, "Day"}, {2, "Week"}});
    segmented.setSelection(1);
    QSignalSpy clicked(&segmented, &GlassSegmented::valueClicked);
    QTest::keyClick(&segmented, Qt::Key_Right);
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front().front().toInt(), 2);
}

// Every control wears the one focus ring, on keyboard focus: 2 px in the ring colour outside
// what the writer sees of it (the glass of a field or picker), 1 px of page between them, in
// both schemes and over an accent fill (a prominent button, a switch that is on) alike. A click
// gives focus without a ring, but to a field that takes typing; focus moving on takes the ring
// away.
TEST(ControlManners, KeyboardFocusShowsOneRingOutsideEveryControl) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::design::BrandBackground window;
        window.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(10);
        auto* start = new QLineEdit(&window);
        auto* glass = new BrandButton(QStringLiteral("Export CSV…"), false, &window);
        auto* prominent = new BrandButton(QStringLiteral("Save"), true, &window);
        auto* segmented = new GlassSegmented({{1, "Day"}, {2, "Week"}}, &window);
        segmented->setSelection(1);
        auto* disclosure = new DisclosureButton(QStringLiteral("Backups (3)"), &window);
        auto* off = new GlassToggle(QStringLiteral("Show in menu bar"), &window);
        auto* on = new GlassToggle(QStringLiteral("Launch at login"), &window);
        on->setChecked(true);
        auto* text = new QLineEdit;
        QWidget* textGlass = app::design::glassField(text, &window);
        auto* picker = new QComboBox;
        picker->addItems({"Sunday", "Monday"});
        QWidget* pickerGlass = app::design::glassPicker(picker, &window);
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 start, glass, prominent, segmented, disclosure, off, on, textGlass, pickerGlass}) {
            layout->addWidget(widget, 0, Qt::AlignLeft);
        }
        window.resize(300, 420);
        showActive(window);

        struct Case {
            const char* name;
            QWidget* control;
            QWidget* outline;
            bool clicked;  // a click on a picker opens its list instead
        };
        const Case cases[] = {
            {"glass button", glass, glass, true},
            {"prominent button", prominent, prominent, true},
            {"segmented control", segmented, segmented, true},
            {"disclosure", disclosure, disclosure, true},
            {"switch off", &off->glassSwitch(), &off->glassSwitch(), true},
            {"switch on", &on->glassSwitch(), &on->glassSwitch(), true},
            {"text field", text, textGlass, true},
            {"picker", picker, pickerGlass, false},
        };
        // The middle of the ring's band above, below, before and after the outline, and the
        // gap of page just above it.
        struct Around {
            QColor top, bottom, leading, trailing, gap;
        };
        const auto around = [&window](const QWidget& outline) {
            const QImage picture = renderOpaque(window);
            const QPoint origin = outline.mapTo(&window, QPoint());
            const auto at = [&](QPoint point) {
                return pixelAt(picture, origin.x() + point.x(), origin.y() + point.y());
            };
            const std::array<QPoint, 4> band = ringBand(outline.size());
            return Around{at(band[0]), at(band[1]), at(band[2]), at(band[3]),
                          at({outline.width() / 2, -1})};
        };
        std::vector<Around> unfocused;
        for (const Case& c : cases) {
            unfocused.push_back(around(*c.outline));
        }
        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const Case& c = cases[index];
            if (!c.clicked) {
                continue;
            }
            SCOPED_TRACE(c.name);
            QTest::mouseClick(c.control, Qt::LeftButton);
            ASSERT_TRUE(c.control->hasFocus());
            // A field that takes typing keeps its ring: the caret alone marks it too faintly.
            if (app::design::takesTyping(*c.control)) {
                EXPECT_TRUE(showsRingAround(renderOpaque(window), window, *c.outline));
                continue;
            }
            const Around clicked = around(*c.outline);
            for (const auto& [got, was] : {std::pair{clicked.top, unfocused[index].top},
                                           std::pair{clicked.leading, unfocused[index].leading}}) {
                EXPECT_EQ(got, was) << "a ring without keyboard focus";
            }
        }
        off->setChecked(false);
        on->setChecked(true);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return off->glassSwitch().position() == 0.0 && on->glassSwitch().position() == 1.0;
        }));

        for (std::size_t index = 0; index < std::size(cases); ++index) {
            const Case& c = cases[index];
            SCOPED_TRACE(c.name);
            tabTo(*c.control);
            ASSERT_TRUE(c.control->hasFocus());
            EXPECT_TRUE(showsRingAround(renderOpaque(window), window, *c.outline));
            if (c.outline == prominent || c.outline == &on->glassSwitch()) {
                expectRingStandsApartFromFillAndPage(renderOpaque(window), window, *c.outline);
            }
            EXPECT_EQ(around(*c.outline).gap, unfocused[index].gap)
                << "no gap between ring and outline";
            saveDesignArtifact(renderOpaque(window),
                               QStringLiteral("focus-ring-%1-%2.png")
                                   .arg(QString::fromLatin1(c.name).replace(' ', '-'),
                                        dark ? QStringLiteral("dark") : QStringLiteral("light")));
        }
        // Focus moving on takes the ring away with it.
        tabTo(*glass);
        EXPECT_EQ(around(*pickerGlass).top, unfocused.back().top);
    }
}

// What a click lands on after a Tab: a control of each kind, or the page's blank space.
enum class ClickTarget { button, switchControl, picker, segmented, blankPage };

struct ClickCase {
    const char* name;
    ClickTarget target;
};

class ControlMannersClick : public ::testing::TestWithParam<ClickCase> {};

// A click after a Tab shows no ring, on what it lands on nor anywhere else, for the rest of
// the window's life until the keyboard moves the focus again; the next Tab shows the ring. A
// click on the page's blank space gives the page's scroll area no focus (its ring would frame
// the whole page) and leaves the focus, ringless, where it was.
TEST_P(ControlMannersClick, MouseClickHidesTheRingUntilTheNextTab) {
    qtTestApplication();
    const ClickCase& param = GetParam();
    app::design::BrandBackground window;
    window.setPalette(app::design::lightPalette());
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&window);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* button = new BrandButton(QStringLiteral("Export CSV…"), false, page);
    auto* toggle = new GlassToggle(QStringLiteral("Launch at login"), page);
    auto* picker = new QComboBox;
    picker->addItems({"System", "Light", "Dark"});
    QWidget* pickerGlass = app::design::glassPicker(picker, page);
    auto* segmented = new GlassSegmented({{1, "Day"}, {2, "Week"}}, page);
    segmented->setSelection(1);
    auto* last = new BrandButton(QStringLiteral("Save"), true, page);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{button, toggle, pickerGlass, segmented, last}) {
        column->addWidget(widget, 0, Qt::AlignLeft);
    }
    column->addStretch(1);
    app::design::setSeeThroughContent(*scroll, page);
    outer->addWidget(scroll);
    window.resize(340, 420);
    showActive(window);
    // The pointer was the writer's last input: the page's focus shows no ring.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    const QImage plain = renderOpaque(window);

    QWidget* control = nullptr;
    switch (param.target) {
        case ClickTarget::button:
        case ClickTarget::blankPage:
            control = button;
            break;
        case ClickTarget::switchControl:
            control = &toggle->glassSwitch();
            break;
        case ClickTarget::picker:
            control = picker;
            break;
        case ClickTarget::segmented:
            control = segmented;
            break;
    }
    const QWidget& outline = outlineOf(*control);
    tabTo(*control);
    ASSERT_TRUE(showsRingAround(renderOpaque(window), window, outline));

    if (param.target == ClickTarget::blankPage) {
        const QPoint blank(page->width() / 2, page->height() - 30);
        ASSERT_EQ(page->childAt(blank), nullptr);
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, blank);
        EXPECT_FALSE(scroll->hasFocus()) << "a click on blank space focused the page";
        EXPECT_TRUE(control->hasFocus());
    } else {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                          QPoint(control->width() / 4, control->height() / 2));
        if (param.target == ClickTarget::picker) {
            // The click opened the list; closed, it gives the focus back to the picker.
            picker->hidePopup();
            (void)QTest::qWaitFor([&] { return control->hasFocus(); }, 1000);
        }
        ASSERT_TRUE(control->hasFocus());
    }
    const QImage clicked = renderOpaque(window);
    EXPECT_EQ(bandPixels(clicked, window, outline), bandPixels(plain, window, outline))
        << "a ring after a click";
    // Nor the page's ring inside its edge.
    EXPECT_EQ(clicked.copy(0, 0, window.width(), 4), plain.copy(0, 0, window.width(), 4));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, control);
    EXPECT_TRUE(showsRingAround(renderOpaque(window), window, outlineOf(*next)))
        << "no ring on " << describeControl(*next) << " after Tab";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ControlMannersClick,
                         ::testing::Values(ClickCase{"button", ClickTarget::button},
                                           ClickCase{"switch", ClickTarget::switchControl},
                                           ClickCase{"picker", ClickTarget::picker},
                                           ClickCase{"segmented", ClickTarget::segmented},
                                           ClickCase{"blankPage", ClickTarget::blankPage}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                             return std::string(info.param.name);
                         });

// Fields that take typing wear their ring whenever they have the focus, a click's too: the
// caret alone marks the focus too faintly in the glass. What takes no typing (a read-only field,
// a picker that only chooses) shows none after a click.
TEST(ControlManners, AFieldThatTakesTypingShowsItsRingAfterAClick) {
    qtTestApplication();
    struct Case {
        const char* name;
        std::function<QWidget*()> make;  // the control, which the case puts in glass
        bool ringed;
    };
    const Case cases[] = {
        {"text field", [] { return new QLineEdit; }, true},
        {"number field", [] { return new QSpinBox; }, true},
        {"date field", [] { return new QDateEdit(QDate(2024, 3, 15)); }, true},
        {"text editor", [] { return new QPlainTextEdit; }, true},
        {"editable picker",
         [] {
             auto* picker = new QComboBox;
             picker->setEditable(true);
             picker->addItems({"Novel", "Essay"});
             return picker;
         },
         true},
        {"read-only field",
         [] {
             auto* field = new QLineEdit(QStringLiteral("fixed"));
             field->setReadOnly(true);
             return field;
         },
         false},
    };
    for (const bool dark : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? ", dark" : ", light"));
            app::design::BrandBackground window;
            window.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(24, 24, 24, 24);
            auto* before = new BrandButton(QStringLiteral("Before"), false, &window);
            layout->addWidget(before, 0, Qt::AlignLeft);
            QWidget* control = c.make();
            layout->addWidget(app::design::glassField(control, &window));
            window.resize(320, 200);
            showActive(window);
            const QWidget& outline = outlineOf(*control);
            // The keyboard drove last, then the pointer.
            tabTo(*before);
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                              QPoint(control->width() / 2, control->height() / 2));
            ASSERT_TRUE(control->hasFocus());
            const QImage picture = renderOpaque(window);
            EXPECT_EQ(bool(showsRingAround(picture, window, outline)), c.ringed);
            if (c.ringed && std::string(c.name) == "text field") {
                saveDesignArtifact(
                    picture, QStringLiteral("focus-ring-clicked-field-%1.png")
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            }
        }
    }
}

// The ring follows the writer's last input, key or pointer, across windows: the keys that open
// a sheet ring its first control at once, and the first Tab moves the ring on; a sheet opened
// by a click, walked by Tab and closed by Escape leaves the ring where the focus comes back;
// Return on the welcome screen's only button (its focus given by no key) rings the focus where
// it stands.
enum class LastInput { sheetOpenedByKeys, sheetClosedByEscape, returnOnWelcome };

class ControlMannersLastInput : public ::testing::TestWithParam<LastInput> {};

// Waits for `sheet` to be the active window, as the desktop makes a dialog it shows.
::testing::AssertionResult activated(QWidget* sheet) {
    if (sheet == nullptr) {
        return ::testing::AssertionFailure() << "no sheet";
    }
    sheet->activateWindow();
    if (!QTest::qWaitFor([sheet] { return QApplication::activeWindow() == sheet; })) {
        return ::testing::AssertionFailure() << "the sheet is not active";
    }
    return ::testing::AssertionSuccess();
}

// A window whose button opens a sheet of two buttons, Cancel (Escape) and Save.
struct SheetOpener {
    app::design::BrandBackground window;
    BrandButton* before = new BrandButton(QStringLiteral("Export CSV…"), false, &window);
    BrandButton* opener = new BrandButton(QStringLiteral("Edit Project…"), false, &window);
    QPointer<BrandedSheet> sheet;

    explicit SheetOpener(bool dark) {
        window.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(before, 0, Qt::AlignLeft);
        layout->addWidget(opener, 0, Qt::AlignLeft);
        layout->addStretch(1);
        window.resize(480, 360);
        QObject::connect(opener, &QAbstractButton::clicked, &window, [this, dark] {
            sheet = new BrandedSheet(QStringLiteral("Edit project"), std::nullopt, std::nullopt,
                                     360, std::nullopt, false, &window);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
            auto* content = new QWidget;
            auto* row = new QHBoxLayout(content);
            auto* cancel = new BrandButton(QStringLiteral("Cancel"), false, content);
            auto* save = new BrandButton(QStringLiteral("Save"), true, content);
            row->addStretch(1);
            row->addWidget(cancel);
            row->addWidget(save);
            QObject::connect(cancel, &QAbstractButton::clicked, sheet.data(), &QDialog::reject);
            sheet->setContent(content);
            sheet->setCancelButton(cancel);
            sheet->open();
        });
    }
};

TEST_P(ControlMannersLastInput, TheRingFollowsTheLastInputAcrossWindows) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QString scheme = dark ? QStringLiteral("dark") : QStringLiteral("light");
        switch (GetParam()) {
            case LastInput::sheetOpenedByKeys: {
                SheetOpener rig(dark);
                showActive(rig.window);
                tabTo(*rig.opener);
                QTest::keyClick(rig.opener, Qt::Key_Return);
                ASSERT_TRUE(activated(rig.sheet));
                QWidget* first = QApplication::focusWidget();
                ASSERT_NE(first, nullptr);
                ASSERT_EQ(first->window(), rig.sheet.data());
                const QImage opened = renderOpaque(*rig.sheet);
                EXPECT_TRUE(showsRingAround(opened, *rig.sheet, outlineOf(*first)))
                    << describeControl(*first);
                saveDesignArtifact(
                    opened, QStringLiteral("focus-ring-sheet-opened-by-keys-%1.png").arg(scheme));
                QTest::keyClick(first, Qt::Key_Tab);
                QWidget* next = QApplication::focusWidget();
                ASSERT_NE(next, nullptr);
                ASSERT_NE(next, first);
                const QImage moved = renderOpaque(*rig.sheet);
                EXPECT_TRUE(showsRingAround(moved, *rig.sheet, outlineOf(*next)))
                    << describeControl(*next);
                EXPECT_FALSE(showsRingAround(moved, *rig.sheet, outlineOf(*first)))
                    << "the ring stayed on " << describeControl(*first);
                rig.sheet->reject();
                break;
            }
            case LastInput::sheetClosedByEscape: {
                SheetOpener rig(dark);
                showActive(rig.window);
                tabTo(*rig.before);
                QTest::mouseClick(rig.opener, Qt::LeftButton);
                ASSERT_TRUE(activated(rig.sheet));
                EXPECT_FALSE(showsRingAround(renderOpaque(*rig.sheet), *rig.sheet,
                                             outlineOf(*QApplication::focusWidget())))
                    << "a ring in a sheet a click opened";
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                ASSERT_TRUE(QTest::qWaitFor([&] { return rig.sheet.isNull(); }));
                ASSERT_TRUE(activated(&rig.window));
                ASSERT_TRUE(rig.opener->hasFocus());
                const QImage back = renderOpaque(rig.window);
                EXPECT_TRUE(showsRingAround(back, rig.window, *rig.opener));
                saveDesignArtifact(back,
                                   QStringLiteral("focus-ring-back-from-sheet-%1.png").arg(scheme));
                break;
            }
            case LastInput::returnOnWelcome: {
                AppStateHarness harness;
                app::AppState& state = harness.make();
                app::views::WelcomeView welcome(state);
                welcome.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
                welcome.resize(1160, 760);
                showActive(welcome);
                auto* signIn = welcome.findChild<QAbstractButton*>(QStringLiteral("signInButton"));
                ASSERT_NE(signIn, nullptr);
                // The window gives its only button the focus: the keyboard has not moved it.
                signIn->setFocus(Qt::ActiveWindowFocusReason);
                QTest::mouseClick(&welcome, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
                ASSERT_TRUE(signIn->hasFocus());
                ASSERT_FALSE(showsRingAround(renderOpaque(welcome), welcome, *signIn));
                QTest::keyClick(signIn, Qt::Key_Return);
                QWidget* focused = QApplication::focusWidget();
                ASSERT_NE(focused, nullptr) << "the focus went nowhere";
                ASSERT_EQ(focused->window(), &welcome);
                const QImage picture = renderOpaque(welcome);
                EXPECT_TRUE(showsRingAround(picture, welcome, outlineOf(*focused)))
                    << describeControl(*focused);
                saveDesignArtifact(picture,
                                   QStringLiteral("focus-ring-welcome-return-%1.png").arg(scheme));
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ThreeCases, ControlMannersLastInput,
                         ::testing::Values(LastInput::sheetOpenedByKeys,
                                           LastInput::sheetClosedByEscape,
                                           LastInput::returnOnWelcome),
                         [](const ::testing::TestParamInfo<LastInput>& info) {
                             switch (info.param) {
                                 case LastInput::sheetOpenedByKeys:
                                     return std::string("SheetOpenedByKeys");
                                 case LastInput::sheetClosedByEscape:
                                     return std::string("SheetClosedByEscape");
                                 case LastInput::returnOnWelcome:
                                     return std::string("ReturnOnWelcome");
                             }
                             return std::string();
                         });

// A window with one control (the first step of the onboarding, only Continue): Tab cannot move
// the focus, and still shows the ring on it, as Shift+Tab does; a click hides it again. The
// ring stands apart from the accent of the button as well as from the page.
TEST(ControlManners, TabShowsTheRingOnTheOnlyControlOfAWindow) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::design::BrandBackground window;
        window.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(40, 40, 40, 40);
        auto* only = new BrandButton(QStringLiteral("Continue"), true, &window);
        layout->addWidget(only, 0, Qt::AlignCenter);
        window.resize(240, 140);
        showActive(window);
        QTest::mouseClick(only, Qt::LeftButton);
        ASSERT_TRUE(only->hasFocus());
        const QImage plain = renderOpaque(window);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            QTest::keyClick(only, key);
            ASSERT_TRUE(only->hasFocus());
            const QImage ringed = renderOpaque(window);
            EXPECT_TRUE(showsRingAround(ringed, window, *only));
            expectRingStandsApartFromFillAndPage(ringed, window, *only);
            saveDesignArtifact(ringed,
                               QStringLiteral("focus-ring-only-control-%1.png")
                                   .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
            QTest::mouseClick(only, Qt::LeftButton);
            EXPECT_EQ(bandPixels(renderOpaque(window), window, *only),
                      bandPixels(plain, window, *only))
                << "a ring after a click";
        }
    }
}

// A stock push button (an alert's, About's Close) wears the one ring, and Fusion's highlighted
// focus outline no longer shows inside it: the button itself looks the same focused or not.
TEST(ControlManners, AStockPushButtonShowsTheOneRingAndNoOutlineOfItsOwn) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Remove Mousepad?"),
                        QStringLiteral("Its sessions stay in your history."), QMessageBox::Ok);
        box.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        showActive(box);
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        box.setAttribute(Qt::WA_KeyboardFocusChange, false);
        ok->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        const QImage clicked = ok->grab().toImage();
        QTest::keyClick(ok, Qt::Key_Tab);
        ASSERT_TRUE(ok->hasFocus());
        const QImage picture = renderOpaque(box);
        EXPECT_TRUE(showsRingAround(picture, box, *ok));
        EXPECT_EQ(ok->grab().toImage(), clicked) << "the button marks its focus itself";
        saveDesignArtifact(picture,
                           QStringLiteral("focus-ring-message-box-%1.png")
                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
}

// Bars of a chart, in every colour of the charts' palette, under the whole edge of a page.
class StripedChart final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const std::vector<QColor>& colours = app::charts::ChartStyle::palette();
        constexpr int kBar = 14;
        for (int x = 0, index = 0; x < width(); x += kBar, ++index) {
            painter.fillRect(QRect(x, 0, kBar - 4, height()), colours[index % colours.size()]);
        }
    }
};

// A page's ring lies inside its edge, over whatever the page scrolls there: a chart's bars in
// every colour of the charts (ember among them) take no part of it from sight, in either
// scheme.
TEST(ControlManners, APageRingReadsOverTheChartBarsItCrosses) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        app::design::BrandBackground window;
        window.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(&window);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* chart = new StripedChart;
        chart->setMinimumHeight(900);
        app::design::setSeeThroughContent(*scroll, chart);
        layout->addWidget(scroll);
        window.resize(420, 300);
        showActive(window);
        scroll->verticalScrollBar()->setValue(200);
        EXPECT_EQ(tabStopsWithoutVisibleFocus(window), std::vector<std::string>{});
        tabTo(*scroll);
        ASSERT_TRUE(scroll->hasFocus());
        saveDesignArtifact(renderOpaque(window),
                           QStringLiteral("focus-ring-page-over-chart-%1.png")
                               .arg(dark ? QStringLiteral("dark") : QStringLiteral("light")));
    }
}

TEST(ControlManners, ABrandButtonIsAsWideAsTheTitleItShows) {
    qtTestApplication();
    struct Case {
        QString title;
        QString shown;
    };
    const Case cases[] = {
        {"Export &CSV", "Export CSV"},
        {"Word && Pages", "Word & Pages"},
        {"Backup Database", "Backup Database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const BrandButton button(c.title, false);
        EXPECT_EQ(button.sizeHint().width(),
                  QFontMetrics(button.font()).horizontalAdvance(c.shown) + 32);
    }
}

TEST(ControlManners, DestructiveButtonsAreReadableRedInBothSchemes) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = dark ? app::design::darkPalette() : app::design::lightPalette();
        BrandButton button(QStringLiteral("Delete Session History…"), false);
        button.setDestructive(true);
        button.setPalette(palette);
        button.resize(button.sizeHint());
        const QImage picture = renderOpaque(button);
        const QColor ink = inkIn(picture, picture.rect(), palette.color(QPalette::Window));
        EXPECT_GT(ink.redF(), 1.5 * ink.greenF());
        EXPECT_GE(contrastRatio(ink, palette.color(QPalette::Window)), 4.5);
    }
}

TEST(ControlManners, FieldsInGlassWrappersHaveNoFrameOfTheirOwn) {
    qtTestApplication();
    QWidget parent;
    auto* date = new QDateEdit();
    auto* hours = new QSpinBox();
    auto* minutes = new QDoubleSpinBox();
    app::design::glassControl(date, &parent);
    app::design::glassControl(hours, &parent);
    app::design::glassField(minutes, &parent);
    for (const QAbstractSpinBox* field :
         std::initializer_list<QAbstractSpinBox*>{date, hours, minutes}) {
        EXPECT_FALSE(field->hasFrame()) << field->metaObject()->className();
    }
}

TEST(ControlManners, ADisclosureIsAChevronAndAPlainHeading) {
    qtTestApplication();
    DisclosureButton heading(QStringLiteral("Backups (12)"));
    heading.resize(heading.sizeHint());
    // The chevron's corner of the heading, short of the title.
    const QRect chevron(0, 0, heading.height() - 4, heading.height());
    auto inked = [&](const QImage& image) {
        QRect box;
        for (int y = chevron.top(); y <= chevron.bottom(); ++y) {
            for (int x = chevron.left(); x <= chevron.right(); ++x) {
                if (pixelAt(image, x, y).alphaF() > 0.3) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    };
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        heading.setChecked(open);
        const QImage image = renderTransparent(heading);
        // No bezel, pressed or not: the corners stay clear.
        EXPECT_EQ(pixelAt(image, heading.width() - 1, 0).alpha(), 0);
        EXPECT_EQ(pixelAt(image, heading.width() - 1, heading.height() - 1).alpha(), 0);
        // The chevron points right while closed (taller than wide), down while open.
        const QRect box = inked(image);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_EQ(box.height() > box.width(), !open) << box.width() << " × " << box.height();
    }
}

// A sheet's content as the session detail builds it: a scrolling body that shrinks, and a row
// of buttons under it.
struct SheetContent {
    QWidget* content = new QWidget();
    QPushButton* cancel;
    QPushButton* remove;
    BrandButton* save;

    explicit SheetContent(int bodyMinimum) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(content);
        auto* body = new QWidget();
        body->setMinimumHeight(900);
        scroll->setWidget(body);
        scroll->setWidgetResizable(true);
        scroll->setMinimumHeight(bodyMinimum);
        column->addWidget(scroll, 1);
        auto* row = new QHBoxLayout();
        remove = new QPushButton(QStringLiteral("Delete"), content);
        cancel = new QPushButton(QStringLiteral("Cancel"), content);
        save = new BrandButton(QStringLiteral("Save"), true, content);
        row->addWidget(remove);
        row->addStretch(1);
        row->addWidget(cancel);
        row->addWidget(save);
        column->addLayout(row);
    }
};

TEST(ControlManners, ASheetFitsTheFreeAreaOfASmallScreenWithItsButtonsInView) {
    qtTestApplication();
    QScreen* laptop = laptopScreen();
    ASSERT_NE(laptop, nullptr);
    struct Case {
        const char* name;
        int bodyMinimum;
    };
    // A body that shrinks keeps the buttons in view; one that cannot scrolls inside the sheet.
    for (const Case& c : {Case{"shrinking body", 80}, Case{"rigid body", 900}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setGeometry(kLaptopAvailableArea.adjusted(40, 40, -40, -40));
        window.createWinId();
        window.windowHandle()->setScreen(laptop);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* sheet = new BrandedSheet(QStringLiteral("Session detail"), std::nullopt,
                                       "list.bullet.rectangle", 660, 740, false, &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        SheetContent parts(c.bodyMinimum);
        sheet->setContent(parts.content);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        EXPECT_TRUE(kLaptopAvailableArea.contains(sheet->frameGeometry()))
            << sheet->frameGeometry().height();
        EXPECT_EQ(sheet->width(), 660);
        if (c.bodyMinimum < 400) {
            const QRect save(parts.save->mapTo(sheet, QPoint()), parts.save->size());
            EXPECT_TRUE(sheet->rect().contains(save));
        } else {
            auto* area = qobject_cast<QScrollArea*>(
                parts.content->parentWidget()->parentWidget()->parentWidget());
            ASSERT_NE(area, nullptr);
            EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        }
        // Neither Delete nor Cancel is the sheet's default button.
        EXPECT_FALSE(parts.cancel->isDefault());
        EXPECT_FALSE(parts.remove->isDefault());
        sheet->close();
    }
}

// The controls this file checks, on one page in both schemes: keyboard focus on a brand button
// and on the segmented control, destructive buttons, a disclosure, fields in glass, a scrolled
// list and an open picker's list.
TEST(ControlManners, Picture) {
    qtTestApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QString scheme = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        app::design::BrandBackground page;
        page.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(14);
        auto* field = new QLineEdit(&page);
        column->addWidget(field);
        auto* buttons = new QHBoxLayout();
        auto* focused = new BrandButton(QStringLiteral("Export CSV…"), false, &page);
        buttons->addWidget(focused);
        buttons->addWidget(new BrandButton(QStringLiteral("Save"), true, &page));
        for (const QString& title :
             {QStringLiteral("Delete Session History…"), QStringLiteral("Factory Reset…")}) {
            auto* destructive = new BrandButton(title, false, &page);
            destructive->setDestructive(true);
            buttons->addWidget(destructive);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);
        auto* segmented = new GlassSegmented({{1, "Day"}, {2, "Week"}, {3, "Month"}}, &page);
        segmented->setSelection(2);
        column->addWidget(segmented);
        auto* closed = new DisclosureButton(QStringLiteral("Backups (12)"), &page);
        auto* open = new DisclosureButton(QStringLiteral("Backups (3)"), &page);
        open->setChecked(true);
        column->addWidget(closed);
        column->addWidget(open);
        auto* fields = new QHBoxLayout();
        auto* date = new QDateEdit(QDate(2024, 3, 15));
        date->setCalendarPopup(true);
        fields->addWidget(app::design::glassControl(date, &page));
        auto* hours = new QSpinBox();
        hours->setPrefix(QStringLiteral("Hours: "));
        fields->addWidget(app::design::glassControl(hours, &page));
        auto* picker = new QComboBox();
        picker->addItems({"System", "Light", "Dark"});
        fields->addWidget(app::design::glassPicker(picker, &page));
        fields->addStretch(1);
        column->addLayout(fields);
        auto* list = new QScrollArea(&page);
        auto* tall = new QWidget();
        tall->setMinimumHeight(600);
        list->setWidget(tall);
        list->setFixedHeight(120);
        column->addWidget(list);
        page.resize(760, 520);
        showActive(page);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_TRUE(focused->hasFocus());
        saveDesignArtifact(page.grab().toImage(),
                           QStringLiteral("control-manners") + scheme + QStringLiteral(".png"));
        segmented->setFocus(Qt::TabFocusReason);
        saveDesignArtifact(renderOpaque(*segmented), QStringLiteral("control-manners-segmented") +
                                                         scheme + QStringLiteral(".png"));
        picker->showPopup();
        QWidget* popup = picker->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        saveDesignArtifact(popup->grab().toImage(), QStringLiteral("control-manners-picker-list") +
                                                        scheme + QStringLiteral(".png"));
        picker->hidePopup();
    }
}

}  // namespace
}  // namespace lexmoor::testing
