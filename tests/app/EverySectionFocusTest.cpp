// The keyboard's tour of the whole window at 1366 × 768, light and dark (SectionTour.h): on
// every section, the sidebar, the notifications sheet, an author page and the tray's popover,
// every control Tab reaches is where Tab leaves it in sight, the window having scrolled it there
// itself, and shows a focus ring that reads (tabStopsWithoutVisibleFocus); Tab follows the
// reading order, Shift+Tab the same chain back (tabOrderOutOfReadingOrder).
//
// Pictures kept among the test artifacts: every-section-<case>-mouse.png, the screen as a
// writer who never presses Tab sees it (before any key), and every-section-<case>-tab-<n>.png,
// the first, a middle and the last stop focused by Tab.
//
// And every picker and range menu on the pages that hold them, opened as a writer opens it, by
// the keys and by the pointer: its list checks the current item with a check mark and no other
// item, and the row the keys or the pointer are on stands out of the rest by the same measure
// (every-section-picker-<page>-<n>-<scheme>-{keyboard,pointer}.png and
// every-section-range-menu-<page>-<scheme>-{keyboard,pointer}.png, the window with the open list
// over it).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/design/DesignTestSupport.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/SectionTour.h"
#include "design/DateRangeMenu.h"

namespace lexmoor::testing {
namespace {
namespace every_section_focus {

using app::SidebarSection;
using namespace section_tour;

class EverySectionFocus : public ::testing::TestWithParam<TourCase> {};

TEST_P(EverySectionFocus, EveryStopShowsARingThatReadsAndTabReadsInOrder) {
    qtTestApplication();
    pinFonts();
    const TourCase& c = GetParam();
    const QString name = QStringLiteral("every-section-") + tourName(c);
    TourRig rig(c);
    QWidget* area = tourArea(rig, c);
    ASSERT_NE(area, nullptr);
    if (c.place == Place::authorPage) {
        ASSERT_NE(rig.window()->authorPage(), nullptr);
    }
    QWidget& window = *area->window();
    // As the writer who never pressed a key sees it. The ring follows the last input across
    // windows, and earlier tests in this process pressed keys: a press on the window's corner
    // (no control there) makes the pointer the last input, as it is for a writer who only clicks.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QCoreApplication::processEvents();
    saveArtifact(renderOpaque(window), name + QStringLiteral("-mouse"));

    const std::vector<QPointer<QWidget>> stops = tabStopsIn(*area);
    EXPECT_FALSE(stops.empty()) << "nothing for Tab to reach";
    EXPECT_EQ(tabStopsWithoutVisibleFocus(*area), std::vector<std::string>{});
    EXPECT_EQ(tabOrderOutOfReadingOrder(*area), std::vector<std::string>{});

    // The first, a middle and the last stop, as Tab brings the focus there.
    std::vector<std::size_t> pictured{0, stops.size() / 2, stops.size() - 1};
    // And the first of the controls that showed a second mark or lost part of the ring.
    for (std::size_t index = 0; index < stops.size(); ++index) {
        if (stops[index] != nullptr &&
            (stops[index]->objectName() == QStringLiteral("authorLinkButton") ||
             stops[index]->objectName() == QStringLiteral("notificationRow"))) {
            pictured.push_back(index);
            break;
        }
    }
    std::sort(pictured.begin(), pictured.end());
    pictured.erase(std::unique(pictured.begin(), pictured.end()), pictured.end());
    for (const std::size_t index : stops.empty() ? std::vector<std::size_t>{} : pictured) {
        QWidget* stop = stops[index];
        if (stop == nullptr) {
            continue;
        }
        // As Tab leaves it: the window scrolls it into sight itself.
        tabTo(*stop);
        EXPECT_TRUE(stop->hasFocus()) << describeControl(*stop);
        saveArtifact(renderOpaque(window), name + QStringLiteral("-tab-%1").arg(index));
    }
}

// The pixels of `row` (in the popup's pictures) that stand 3:1 or more from what they were.
int changedByThreeToOne(const QImage& before, const QImage& after, const QRect& row) {
    int changed = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            changed +=
                contrastRatio(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))) >= 3.0 ? 1 : 0;
        }
    }
    return changed;
}

// What stands out of the ground of an item of an open list or menu, pictured unhighlighted: its
// ink, the pixels 3:1 or more from the item's most common colour.
struct ItemInk {
    int firstColumn = -1;  // the leftmost inked column, -1 for none
    QImage picture;
    QRect area;
    QColor ground;

    ItemInk(const QImage& image, const QRect& item) : picture(image), area(item & image.rect()) {
        ground = mostCommonColour(image, area);
        for (int x = area.left(); x <= area.right() && firstColumn < 0; ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                if (inked(x, y)) {
                    firstColumn = x - area.left();
                    break;
                }
            }
        }
    }

    bool inked(int x, int y) const {
        return contrastRatio(QColor(picture.pixel(x, y)), ground) >= 3.0;
    }
};

// Whether the items of an open list or menu (`items`, each pictured without the highlight on
// it) mark `current` and no other, with a check mark: a mark stands in a column before the
// texts, which all begin at one edge, and it is a stroke rather than a filled dot (a radio
// button's), covering well under the most of the box around it.
::testing::AssertionResult checksOnly(const std::vector<ItemInk>& items, std::size_t current) {
    int textEdge = -1;
    for (const ItemInk& item : items) {
        textEdge = std::max(textEdge, item.firstColumn);
    }
    // A mark stands well before the text it marks.
    constexpr int kBeforeText = 6;
    std::vector<std::size_t> marked;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].firstColumn >= 0 && items[index].firstColumn < textEdge - kBeforeText) {
            marked.push_back(index);
        }
    }
    if (marked != std::vector<std::size_t>{current}) {
        std::string found;
        for (const std::size_t index : marked) {
            found += " " + std::to_string(index);
        }
        return ::testing::AssertionFailure() << "marked items:" << (found.empty() ? " none" : found)
                                             << "; the current one is " << current;
    }
    const ItemInk& item = items[current];
    QRect box;
    int ink = 0;
    for (int y = item.area.top(); y <= item.area.bottom(); ++y) {
        for (int x = item.area.left(); x < item.area.left() + textEdge - kBeforeText / 2; ++x) {
            if (item.inked(x, y)) {
                ++ink;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    const double covered = box.isEmpty() ? 1.0 : double(ink) / (box.width() * box.height());
    if (covered > 0.6) {
        return ::testing::AssertionFailure()
               << "the mark fills " << covered << " of its " << box.width() << " x " << box.height()
               << " box: a dot, not a check mark";
    }
    return ::testing::AssertionSuccess();
}

// `window` as the writer sees it with a popup over it: `popup`, pictured as `picture`.
QImage sceneWith(QWidget& window, const QWidget& popup, const QImage& picture) {
    QImage image = renderOpaque(window);
    QPainter painter(&image);
    painter.drawImage(popup.geometry().topLeft() - window.geometry().topLeft(), picture);
    return image;
}

// An open picker's list, in the window that holds the picker.
class OpenList {
  public:
    explicit OpenList(QComboBox& picker) : picker_(&picker) {}

    QAbstractItemView& view() const { return *picker_->view(); }
    QWidget& popup() const { return *view().window(); }

    QImage picture() const {
        return popup().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // `row`'s place in the popup's pictures.
    QRect rowArea(int row) const {
        const QRect area =
            view().visualRect(view().model()->index(row, 0)) & view().viewport()->rect();
        return {view().viewport()->mapTo(&popup(), area.topLeft()), area.size()};
    }

    // Whether the list moved its highlight onto `row` in `after`, seen against `before`: by the
    // focus measure, the row's pixels that changed 3:1 cover a 2 px band around it.
    ::testing::AssertionResult highlightedAnew(const QImage& before, const QImage& after,
                                               int row) const {
        const QRect area = rowArea(row);
        const int changed = changedByThreeToOne(before, after, area);
        const int needed = perimeterBandArea(area.size());
        if (area.isEmpty() || changed < needed) {
            return ::testing::AssertionFailure() << "row " << row << ": " << changed
                                                 << " px changed by 3:1, " << needed << " needed";
        }
        return ::testing::AssertionSuccess();
    }

    // The window as the writer sees it, the open list over it.
    QImage scene() const { return sceneWith(*picker_->window(), popup(), picture()); }

  private:
    QComboBox* picker_;
};

class EverySectionPickerList : public ::testing::TestWithParam<AppAppearance> {};

// Every picker on the pages that hold them, opened by the keys: the list opens on the current
// item, the arrow keys move a highlight that reads, the pointer moves it alike, and Escape
// closes it with the choice and the focus where they were.
TEST_P(EverySectionPickerList, TheOpenListShowsTheRowOfTheKeysOrThePointer) {
    qtTestApplication();
    pinFonts();
    const QString scheme = schemeName(GetParam());
    TourRig rig({Place::section, SidebarSection::dashboard, GetParam()});
    int opened = 0;
    for (const SidebarSection section :
         {SidebarSection::dashboard, SidebarSection::statistics, SidebarSection::sessions,
          SidebarSection::sprints, SidebarSection::projects, SidebarSection::reports,
          SidebarSection::settings}) {
        rig.state().setSelectedSection(section);
        rig.settle();
        const std::string_view page = id(section);
        int index = 0;
        for (QComboBox* picker : rig.window()->splitter()->widget(1)->findChildren<QComboBox*>()) {
            if (!picker->isVisible() || !picker->isEnabled() || picker->count() < 2) {
                continue;
            }
            SCOPED_TRACE(std::string(page) + " " + describeControl(*picker));
            const QString name = QStringLiteral("every-section-picker-%1-%2-%3")
                                     .arg(sectionName(section))
                                     .arg(index++)
                                     .arg(scheme);
            const int chosen = picker->currentIndex();
            tabTo(*picker);
            ASSERT_TRUE(picker->hasFocus());
            QTest::keyClick(picker, Qt::Key_Space);
            OpenList list(*picker);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.popup()));
            QCoreApplication::processEvents();
            ++opened;
            EXPECT_EQ(list.view().currentIndex().row(), chosen) << "opened away from the choice";

            const int keyed = chosen + 1 < picker->count() ? chosen + 1 : chosen - 1;
            const QImage beforeKeys = list.picture();
            QTest::keyClick(&list.view(), keyed > chosen ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
            ASSERT_EQ(list.view().currentIndex().row(), keyed);
            const QImage keys = list.picture();
            EXPECT_TRUE(list.highlightedAnew(beforeKeys, keys, keyed));
            saveArtifact(list.scene(), name + QStringLiteral("-keyboard"));

            // The pointer on the choice takes the highlight back to it.
            const QPoint over =
                list.view().visualRect(list.view().model()->index(chosen, 0)).center();
            QTest::mouseMove(list.view().viewport(), over - QPoint(4, 0));
            QTest::mouseMove(list.view().viewport(), over);
            QCoreApplication::processEvents();
            EXPECT_EQ(list.view().currentIndex().row(), chosen);
            const QImage pointer = list.picture();
            EXPECT_TRUE(list.highlightedAnew(keys, pointer, chosen));
            saveArtifact(list.scene(), name + QStringLiteral("-pointer"));

            // Each row as it shows without the highlight: the keys' row under the pointer's.
            std::vector<ItemInk> rows;
            for (int row = 0; row < picker->count(); ++row) {
                if (!list.rowArea(row).isEmpty()) {
                    rows.emplace_back(row == keyed ? pointer : keys, list.rowArea(row));
                }
            }
            EXPECT_TRUE(checksOnly(rows, static_cast<std::size_t>(chosen)));

            QTest::keyClick(&list.view(), Qt::Key_Escape);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list.popup().isVisible(); }));
            EXPECT_EQ(picker->currentIndex(), chosen);
            EXPECT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }));
        }
    }
    EXPECT_GT(opened, 0) << "no picker to open";
}

// The range choosers of the summary pages open their menu by the keys alike: Down moves a
// highlight that reads onto an item, and the pointer moves it alike.
TEST_P(EverySectionPickerList, TheRangeMenuShowsTheItemOfTheKeysOrThePointer) {
    qtTestApplication();
    pinFonts();
    const QString scheme = schemeName(GetParam());
    TourRig rig({Place::section, SidebarSection::dashboard, GetParam()});
    int opened = 0;
    for (const SidebarSection section :
         {SidebarSection::dashboard, SidebarSection::statistics, SidebarSection::reports}) {
        rig.state().setSelectedSection(section);
        rig.settle();
        const std::string_view page = id(section);
        for (auto* chooser :
             rig.window()->splitter()->widget(1)->findChildren<app::design::DateRangeMenu*>()) {
            if (!chooser->isVisible()) {
                continue;
            }
            SCOPED_TRACE(std::string(page));
            const QString name = QStringLiteral("every-section-range-menu-%1-%2")
                                     .arg(sectionName(section))
                                     .arg(scheme);
            tabTo(*chooser);
            ASSERT_TRUE(chooser->hasFocus());
            QMenu& menu = *chooser->menu();
            // The menu runs its own loop: it is looked at from inside it.
            QTimer::singleShot(0, &menu, [&] {
                const auto itemArea = [&](const QAction* action) {
                    return menu.actionGeometry(const_cast<QAction*>(action));
                };
                const auto picture = [&] {
                    QCoreApplication::processEvents();
                    return menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
                };
                // The item's highlight reads by the focus measure, its text 4.5:1 on it.
                const auto readsAnew = [&](const QImage& before, const QImage& after,
                                           const QAction* action) {
                    const QRect area = itemArea(action);
                    EXPECT_GE(changedByThreeToOne(before, after, area),
                              perimeterBandArea(area.size()))
                        << action->text().toStdString();
                    const QColor fill(after.pixel(area.left() + 2, area.center().y()));
                    EXPECT_GE(contrastRatio(inkIn(after, area, fill), fill), 4.5)
                        << action->text().toStdString() << " on " << fill.name().toStdString();
                };
                const auto scene = [&] { return sceneWith(*chooser->window(), menu, picture()); };
                ++opened;
                const QList<QAction*> items = menu.actions();
                const QImage closed = picture();
                QTest::keyClick(&menu, Qt::Key_Down);
                QAction* keyed = menu.activeAction();
                EXPECT_NE(keyed, nullptr);
                if (keyed != nullptr) {
                    readsAnew(closed, picture(), keyed);
                    saveArtifact(scene(), name + QStringLiteral("-keyboard"));
                }
                const QImage keys = picture();
                QAction* pointed = items.value(items.indexOf(keyed) + 2);
                QImage pointer;
                if (pointed != nullptr) {
                    const QPoint over = itemArea(pointed).center();
                    QTest::mouseMove(&menu, over - QPoint(4, 0));
                    QTest::mouseMove(&menu, over);
                    EXPECT_EQ(menu.activeAction(), pointed);
                    pointer = picture();
                    readsAnew(keys, pointer, pointed);
                    saveArtifact(scene(), name + QStringLiteral("-pointer"));
                }
                // Each item as it shows without the highlight: the keys' item under the
                // pointer's.
                std::vector<ItemInk> shown;
                std::optional<std::size_t> current;
                for (QAction* action : items) {
                    if (action->isSeparator() || !action->isVisible() ||
                        (action == keyed && pointer.isNull())) {
                        continue;
                    }
                    if (action->data().toInt() == static_cast<int>(chooser->range())) {
                        current = shown.size();
                    }
                    shown.emplace_back(action == keyed ? pointer : keys, itemArea(action));
                }
                EXPECT_TRUE(current.has_value());
                if (current) {
                    EXPECT_TRUE(checksOnly(shown, *current));
                }
                QTest::keyClick(&menu, Qt::Key_Escape);
            });
            const app::design::DateRangeOption range = chooser->range();
            QTest::keyClick(chooser, Qt::Key_Space);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }));
            EXPECT_EQ(chooser->range(), range);
        }
    }
    EXPECT_GT(opened, 0) << "no range menu to open";
}

INSTANTIATE_TEST_SUITE_P(Window, EverySectionPickerList,
                         ::testing::Values(AppAppearance::light, AppAppearance::dark),
                         [](const ::testing::TestParamInfo<AppAppearance>& info) {
                             return info.param == AppAppearance::dark ? "dark" : "light";
                         });

std::vector<TourCase> tourCases() {
    std::vector<TourCase> cases;
    for (const AppAppearance appearance : {AppAppearance::light, AppAppearance::dark}) {
        for (const SidebarSection section : allCases<SidebarSection>()) {
            cases.push_back({Place::section, section, appearance});
        }
        cases.push_back({Place::sidebar, SidebarSection::dashboard, appearance});
        cases.push_back({Place::notifications, SidebarSection::community, appearance});
        cases.push_back({Place::authorPage, SidebarSection::discover, appearance});
        cases.push_back({Place::trayPopover, SidebarSection::dashboard, appearance});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Window, EverySectionFocus, ::testing::ValuesIn(tourCases()),
    [](const ::testing::TestParamInfo<TourCase>& info) {
        return tourName(info.param).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
    });

}  // namespace every_section_focus
}  // namespace
}  // namespace lexmoor::testing
