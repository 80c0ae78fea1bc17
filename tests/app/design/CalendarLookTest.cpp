#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <optional>
#include <string>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Contrast.h"
#include "design/ColorScheme.h"
#include "design/Glass.h"

namespace lexmoor::testing {
namespace {

using app::design::ColorScheme;

// How far a colour is from a grey: the stock arrows are green.
int chroma(const QColor& colour) {
    return std::max({colour.red(), colour.green(), colour.blue()}) -
           std::min({colour.red(), colour.green(), colour.blue()});
}

class CalendarLook : public ::testing::TestWithParam<ColorScheme> {};

// The date field's calendar, opened as a writer opens it (a click on its chevron), in either
// scheme: the weekday names, the weekend's days, the days of the months around and the chosen
// day, the month and the year read at 4.5:1 or more on what they stand on, and the months'
// arrows are the design's neutral chevrons, as readable.
TEST_P(CalendarLook, EveryTextAndArrowReads) {
    const ColorScheme scheme = GetParam();
    const std::string schemeName = scheme == ColorScheme::dark ? "dark" : "light";
    qtTestApplication();
    ScopedApplicationScheme applicationScheme(scheme);
    QWidget window;
    auto* line = new QHBoxLayout(&window);
    auto* date = new QDateEdit(QDate(2024, 3, 13));
    date->setCalendarPopup(true);
    date->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    line->addWidget(app::design::glassField(date));
    line->addStretch(1);
    window.resize(420, 80);
    window.move(200, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(date, Qt::LeftButton, Qt::NoModifier,
                      QPoint(date->width() - 8, date->height() / 2));
    QCalendarWidget* calendar = date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    QWidget& popup = *calendar->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    QCoreApplication::processEvents();
    const QImage image = popup.grab().toImage().convertToFormat(QImage::Format_RGB32);
    saveDesignArtifact(image, QString::fromStdString("calendar-popup-" + schemeName + ".png"));

    const auto inPopup = [&](const QWidget& part, const QRect& area) {
        return QRect(part.mapTo(&popup, area.topLeft()), area.size());
    };
    const auto expectReads = [&](const std::string& what, const QRect& area, double least) {
        const QColor ground = mostCommonColour(image, area);
        const QColor ink = inkIn(image, area, ground);
        EXPECT_GE(contrastRatio(ink, ground), least)
            << what << ": " << ink.name().toStdString() << " on " << ground.name().toStdString();
        return ink;
    };

    auto* days =
        calendar->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    const int firstColumn =
        calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    const auto columnOf = [&](Qt::DayOfWeek day) {
        return firstColumn + (day - calendar->firstDayOfWeek() + 7) % 7;
    };
    const auto cell = [&](int row, int column) {
        return inPopup(*days->viewport(), days->visualRect(days->model()->index(row, column)));
    };
    // Row 0 holds the weekday names; rows 2 to 4 only days of the month shown; row 1 starts with
    // a day of the month before. Row 3 holds the chosen day, on a Wednesday.
    for (const Qt::DayOfWeek day : {Qt::Monday, Qt::Saturday, Qt::Sunday}) {
        const std::string name = std::to_string(day);
        expectReads("weekday name " + name, cell(0, columnOf(day)), 4.5);
        expectReads("day " + name, cell(3, columnOf(day)), 4.5);
    }
    expectReads("a day of the month before", cell(1, firstColumn), 4.5);
    // 13 March 2024, a Wednesday in the month's third week.
    const QRect chosen = cell(3, columnOf(Qt::Wednesday));
    ASSERT_EQ(days->model()->index(3, columnOf(Qt::Wednesday)).data().toString(),
              QStringLiteral("13"));
    expectReads("the chosen day", chosen, 4.5);

    for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        auto* button = calendar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        expectReads(name, inPopup(*button, button->rect()), 4.5);
    }
    // The month's name alone on its button, no menu arrow after it: the ink on the button
    // spans the name's width and no more.
    {
        auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        ASSERT_NE(month, nullptr);
        const QRect area = inPopup(*month, month->rect().adjusted(2, 2, -2, -2));
        const QColor ground = mostCommonColour(image, area);
        int first = area.right() + 1;
        int last = area.left() - 1;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (contrastRatio(QColor(image.pixel(x, y)), ground) >= 1.5) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        const int nameWidth = QFontMetrics(month->font()).horizontalAdvance(month->text());
        EXPECT_LE(last - first + 1, nameWidth + 2)
            << month->text().toStdString() << ": ink " << first << ".." << last;
    }
    for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(arrow, nullptr) << name;
        const QColor ink = expectReads(name, inPopup(*arrow, arrow->rect()), 4.5);
        EXPECT_LT(chroma(ink), 40) << name << " " << ink.name().toStdString();
    }
    popup.hide();
}

INSTANTIATE_TEST_SUITE_P(Schemes, CalendarLook,
                         ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) {
                             return info.param == ColorScheme::dark ? "dark" : "light";
                         });

}  // namespace
}  // namespace lexmoor::testing
