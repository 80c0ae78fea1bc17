#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Contrast.h"
#include "design/ColorScheme.h"
#include "design/DateRange.h"
#include "design/DateRangeMenu.h"
#include "design/PickerList.h"

namespace lexmoor::testing {
namespace {

using app::design::DateRangeOption;
using O = DateRangeOption;

struct Local {
    int year, month, day, hour = 0, minute = 0;
};

// A wall-clock time in the zone, as the writer reads it.
Date at(const char* zoneID, Local t) {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(zoneID), status);
    calendar.clear();
    calendar.set(t.year, t.month - 1, t.day, t.hour, t.minute, 0);
    const UDate millis = calendar.getTime(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return Date(millis / 1000.0);
}

CalendarContext calendarIn(const char* zoneID, int firstWeekday) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(zoneID));
    return CalendarContext(*zone, firstWeekday);
}

constexpr int kSunday = 1;
constexpr int kMonday = 2;
constexpr Local kFriday{2024, 3, 15, 14, 0};

struct Row {
    const char* name;
    const char* zone;  // nullptr: both zones
    int firstWeekday;
    Local now;
    O option;
    std::optional<Local> earliest;
    Local start;
    Local end;
    std::optional<double> hours = {};  // the length, where it is the point
};

const Row kRows[] = {
    {"this week from Sunday",
     nullptr,
     kSunday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 10},
     {2024, 3, 17}},
    {"last week from Sunday",
     nullptr,
     kSunday,
     kFriday,
     O::lastWeek,
     {},
     {2024, 3, 3},
     {2024, 3, 10}},
    {"this week from Monday",
     nullptr,
     kMonday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 11},
     {2024, 3, 18}},
    {"last week from Monday",
     nullptr,
     kMonday,
     kFriday,
     O::lastWeek,
     {},
     {2024, 3, 4},
     {2024, 3, 11}},
    {"today", nullptr, kSunday, kFriday, O::today, {}, {2024, 3, 15}, {2024, 3, 16}, 24},
    {"yesterday", nullptr, kSunday, kFriday, O::yesterday, {}, {2024, 3, 14}, {2024, 3, 15}},
    {"this month", nullptr, kSunday, kFriday, O::thisMonth, {}, {2024, 3, 1}, {2024, 4, 1}},
    {"last month on the 31st",
     nullptr,
     kSunday,
     {2024, 3, 31, 12},
     O::lastMonth,
     {},
     {2024, 2, 1},
     {2024, 3, 1}},
    {"last month in January",
     nullptr,
     kSunday,
     {2024, 1, 15, 9},
     O::lastMonth,
     {},
     {2023, 12, 1},
     {2024, 1, 1}},
    {"this year", nullptr, kSunday, kFriday, O::thisYear, {}, {2024, 1, 1}, {2025, 1, 1}, 366 * 24},
    {"last year", nullptr, kSunday, kFriday, O::lastYear, {}, {2023, 1, 1}, {2024, 1, 1}},
    {"all time without earliest",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     {},
     {2024, 3, 15},
     {2024, 3, 16}},
    {"all time from earliest",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     Local{2023, 6, 1, 15, 30},
     {2023, 6, 1},
     {2024, 3, 16}},
    {"all time from tomorrow",
     nullptr,
     kSunday,
     kFriday,
     O::allTime,
     Local{2024, 3, 16, 10},
     {2024, 3, 15},
     {2024, 3, 16}},
    {"today as clocks go forward",
     "Europe/Berlin",
     kSunday,
     {2024, 3, 31, 12},
     O::today,
     {},
     {2024, 3, 31},
     {2024, 4, 1},
     23},
    {"today as clocks go back",
     "Europe/Berlin",
     kSunday,
     {2024, 10, 27, 12},
     O::today,
     {},
     {2024, 10, 27},
     {2024, 10, 28},
     25},
    {"yesterday across the change",
     "Europe/Berlin",
     kSunday,
     {2024, 4, 1, 8},
     O::yesterday,
     {},
     {2024, 3, 31},
     {2024, 4, 1},
     23},
    {"a week with the change",
     "America/New_York",
     kSunday,
     kFriday,
     O::thisWeek,
     {},
     {2024, 3, 10},
     {2024, 3, 17},
     7 * 24 - 1},
};

TEST(DateRangeOption, IntervalsInBothZones) {
    for (const char* zone : {"Europe/Berlin", "America/New_York"}) {
        for (const Row& row : kRows) {
            if (row.zone != nullptr && std::string(row.zone) != zone) {
                continue;
            }
            SCOPED_TRACE(std::string(zone) + ": " + row.name);
            const CalendarContext calendar = calendarIn(zone, row.firstWeekday);
            std::optional<Date> earliest;
            if (row.earliest) {
                earliest = at(zone, *row.earliest);
            }
            const DateInterval range =
                app::design::interval(row.option, calendar, earliest, at(zone, row.now));
            EXPECT_EQ(range.start, at(zone, row.start));
            EXPECT_EQ(range.end, at(zone, row.end));
            if (row.hours) {
                EXPECT_EQ(range.duration(), *row.hours * 3600);
            }
        }
    }
}

// Where the calendar cannot move a date, each option falls back to the date it started from:
// an empty interval, never a crash or a range that ends before it starts.
TEST(DateRangeOption, DatesBeyondTheCalendarGiveEmptyIntervals) {
    const CalendarContext calendar = calendarIn("Europe/Berlin", kMonday);
    const Date far(1e300);
    for (const O option : allCases<DateRangeOption>()) {
        SCOPED_TRACE(std::string(rawValue(option)));
        EXPECT_EQ(app::design::interval(option, calendar, far, far), (DateInterval{far, far}));
    }
}

TEST(DateRangeOption, TableTitlesAndSingleDays) {
    const struct {
        O option;
        const char* raw;
        const char* title;
        bool singleDay;
    } expected[] = {
        {O::today, "today", "Today", true},
        {O::yesterday, "yesterday", "Yesterday", true},
        {O::thisWeek, "thisWeek", "This week", false},
        {O::lastWeek, "lastWeek", "Last week", false},
        {O::thisMonth, "thisMonth", "This month", false},
        {O::lastMonth, "lastMonth", "Last month", false},
        {O::thisYear, "thisYear", "This year", false},
        {O::lastYear, "lastYear", "Last year", false},
        {O::allTime, "allTime", "All time", false},
    };
    const auto all = allCases<DateRangeOption>();
    ASSERT_EQ(all.size(), std::size(expected));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].raw);
        EXPECT_EQ(all[i], expected[i].option);
        EXPECT_EQ(rawValue(all[i]), expected[i].raw);
        EXPECT_EQ(app::design::title(all[i]), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(app::design::isSingleDay(all[i]), expected[i].singleDay);
    }
}

TEST(DateRangeOption, RawValuesParseExactly) {
    EXPECT_EQ(enumFromRaw<DateRangeOption>("thisWeek"), O::thisWeek);
    EXPECT_EQ(enumFromRaw<DateRangeOption>("ThisWeek"), std::nullopt);
    EXPECT_EQ(enumFromRaw<DateRangeOption>(""), std::nullopt);
}

// --- The range chooser's menu ---

using app::design::ColorScheme;
using app::design::DateRangeMenu;

// What one of the menu's items shows in a picture of the open menu.
struct MenuItemLook {
    QColor fill;       // the colour most of the item shows
    QRect markInk;     // where the ink before the text lies (empty: no mark)
    double markCover;  // how much of that box the ink fills
    int markLeftTop;   // ink pixels in the box's top left quarter
    int markRightTop;  // and in its top right quarter
};

// The ink (3:1 from the item's fill) in `area` of `image`.
std::vector<QPoint> inkIn3To1(const QImage& image, const QRect& area, const QColor& fill) {
    std::vector<QPoint> ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (contrastRatio(QColor(image.pixel(x, y)), fill) >= 3.0) {
                ink.emplace_back(x, y);
            }
        }
    }
    return ink;
}

// The column before an item's text (the check column), found as where a plain item's text has
// not begun: from the item's start, past the highlight's inset, to 2 px before its text.
QRect markColumn(const QImage& image, const QRect& item, const QRect& plainItem) {
    const QColor fill = mostCommonColour(image, plainItem);
    int textStart = plainItem.right();
    for (const QPoint& point : inkIn3To1(image, plainItem.adjusted(6, 0, 0, 0), fill)) {
        textStart = std::min(textStart, point.x());
    }
    return {item.left() + 6, item.top(), textStart - plainItem.left() - 8, item.height()};
}

MenuItemLook lookAt(const QImage& image, const QRect& item, const QRect& column) {
    MenuItemLook look{mostCommonColour(image, item), {}, 0, 0, 0};
    const std::vector<QPoint> ink = inkIn3To1(image, column, look.fill);
    if (ink.empty()) {
        return look;
    }
    QRect box(ink.front(), QSize(1, 1));
    for (const QPoint& point : ink) {
        box |= QRect(point, QSize(1, 1));
    }
    look.markInk = box;
    look.markCover = static_cast<double>(ink.size()) / (box.width() * box.height());
    for (const QPoint& point : ink) {
        if (point.y() < box.center().y()) {
            (point.x() < box.center().x() ? look.markLeftTop : look.markRightTop) += 1;
        }
    }
    return look;
}

struct RangeMenuOpening {
    const char* name;
    ColorScheme scheme;
    Qt::Key key;  // Qt::Key_unknown: a click
};

constexpr RangeMenuOpening kRangeMenuOpenings[] = {
    {"space light", ColorScheme::light, Qt::Key_Space},
    {"space dark", ColorScheme::dark, Qt::Key_Space},
    {"return light", ColorScheme::light, Qt::Key_Return},
    {"down dark", ColorScheme::dark, Qt::Key_Down},
    {"click light", ColorScheme::light, Qt::Key_unknown},
    {"click dark", ColorScheme::dark, Qt::Key_unknown},
};

class RangeMenuCheck : public ::testing::TestWithParam<RangeMenuOpening> {};

// Opened by the keys or a click, the menu highlights the range the chooser shows, on the
// pickers' rounded highlight, and marks it, and it alone, with a check mark (not a dot or a
// box): a stroke from the lower left up to the upper right. Down moves on from it and Return
// takes what is highlighted.
TEST_P(RangeMenuCheck, MarksTheCurrentRangeAloneAndOpensOnIt) {
    const RangeMenuOpening& opening = GetParam();
    qtTestApplication();
    ScopedApplicationScheme scheme(opening.scheme);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* chooser = new DateRangeMenu(O::lastWeek);
    layout->addWidget(chooser);
    layout->addStretch(1);
    window.resize(360, 80);
    window.move(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy chosen(chooser, &DateRangeMenu::rangeChosen);
    QMenu& menu = *chooser->menu();
    const QList<QAction*> items = menu.actions();
    constexpr int kCurrent = 3;  // last week
    bool looked = false;
    QTimer::singleShot(0, &menu, [&] {
        looked = true;
        QCoreApplication::processEvents();
        EXPECT_EQ(menu.activeAction(), items[kCurrent]) << "opened away from the range shown";
        const QImage image = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::string name = std::string("range-menu-") + opening.name + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        saveDesignArtifact(image, QString::fromStdString(name));

        const QPalette& palette = menu.palette();
        const QRect plainItem = menu.actionGeometry(items[0]);
        const QRect column = markColumn(image, plainItem, plainItem);
        ASSERT_GT(column.width(), 8) << "no room before the text";
        for (int index = 0; index < items.size(); ++index) {
            SCOPED_TRACE(items[index]->text().toStdString());
            const QRect item = menu.actionGeometry(items[index]);
            const MenuItemLook look =
                lookAt(image, item, column.translated(0, item.top() - column.top()));
            if (index != kCurrent) {
                EXPECT_TRUE(look.markInk.isEmpty()) << "a mark beside an item not chosen";
                continue;
            }
            // The pickers' highlight, rounded and inside the menu's sides.
            EXPECT_LT(contrastRatio(look.fill, app::design::PickerList::highlight(palette)), 1.05)
                << look.fill.name().toStdString();
            const QColor side(image.pixel(item.left() + 1, item.center().y()));
            EXPECT_GE(contrastRatio(side, look.fill), 3.0) << "the highlight reaches the side";
            const QColor corner(image.pixel(item.left() + 4, item.top()));
            EXPECT_GE(contrastRatio(corner, look.fill), 1.5) << "a square corner";
            EXPECT_GE(
                contrastRatio(
                    inkIn(image, item.adjusted(column.right() - item.left(), 0, 0, 0), look.fill),
                    look.fill),
                4.5)
                << "the text on the highlight";
            // A check mark: a thin stroke (a dot or a box fills much of its box), empty at the
            // top left where a box's corner or a dot's round would be.
            ASSERT_FALSE(look.markInk.isEmpty()) << "no mark beside the chosen range";
            EXPECT_GE(look.markInk.width(), 7);
            EXPECT_LT(look.markCover, 0.5);
            EXPECT_LT(look.markLeftTop * 4, look.markRightTop)
                << look.markLeftTop << " in the top left, " << look.markRightTop
                << " in the top right";
        }
        QTest::keyClick(&menu, Qt::Key_Down);
        EXPECT_EQ(menu.activeAction(), items[kCurrent + 1]);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    if (opening.key == Qt::Key_unknown) {
        QTest::mouseClick(chooser, Qt::LeftButton);
    } else {
        chooser->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chooser, opening.key);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return looked && !menu.isVisible(); }));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<DateRangeOption>(), O::thisMonth);
}

INSTANTIATE_TEST_SUITE_P(Openings, RangeMenuCheck, ::testing::ValuesIn(kRangeMenuOpenings),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// The pointer leaves the open menu: no item stays highlighted, and Down then starts from the
// range shown, as a picker's list starts from its choice; Return takes what is highlighted.
TEST(RangeMenuCheck, AfterThePointerLeavesTheKeysStartFromTheCheckedRange) {
    qtTestApplication();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* chooser = new DateRangeMenu(O::lastWeek);
    layout->addWidget(chooser);
    layout->addStretch(1);
    window.resize(360, 80);
    window.move(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy chosen(chooser, &DateRangeMenu::rangeChosen);
    QMenu& menu = *chooser->menu();
    const QList<QAction*> items = menu.actions();
    bool looked = false;
    QTimer::singleShot(0, &menu, [&] {
        looked = true;
        const QPoint over = menu.actionGeometry(items[0]).center();
        QTest::mouseMove(&menu, over - QPoint(20, 0));
        QTest::mouseMove(&menu, over);
        EXPECT_EQ(menu.activeAction(), items[0]);
        QTest::mouseMove(&menu, QPoint(menu.width() + 40, menu.height() / 2));
        // What the window system tells a popup the pointer has left (the offscreen platform,
        // with the pointer grabbed by the popup, tells it nothing).
        QEvent left(QEvent::Leave);
        QCoreApplication::sendEvent(&menu, &left);
        EXPECT_EQ(menu.activeAction(), nullptr) << "the highlight stays where the pointer was";
        QTest::keyClick(&menu, Qt::Key_Down);
        EXPECT_EQ(menu.activeAction(), items[3]);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    chooser->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chooser, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return looked && !menu.isVisible(); }));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].value<DateRangeOption>(), O::lastWeek);
}

// A screen reader hears the chooser as a menu button named by its range, kept current, and the
// menu by what it chooses, its one checked item the range shown.
TEST(RangeMenuCheck, TheChooserSpeaksItsRangeAndTheMenuItsCheckedItem) {
    qtTestApplication();
    DateRangeMenu chooser(O::lastWeek);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(&chooser);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Date range: Last week"));
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    chooser.setRange(O::thisMonth);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Date range: This month"));

    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(chooser.menu());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("Date range"));
    QStringList checked;
    for (int index = 0; index < menu->childCount(); ++index) {
        QAccessibleInterface* item = menu->child(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        if (item->state().checked) {
            checked << item->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(checked, QStringList{"This month"});
}

}  // namespace
}  // namespace lexmoor::testing
