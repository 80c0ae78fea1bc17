#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/design/DesignTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Contrast.h"
#include "design/ColorScheme.h"
#include "design/Glass.h"
#include "design/SymbolCatalogue.h"

namespace lexmoor::testing {
namespace {

using app::design::ColorScheme;

// A picker as the screens make them, open on `current`: the arrow keys go `downs` rows down
// and one up, and Return takes that row; the pointer then rests `hovered` rows from it (or as
// far the other way, to stay in sight) and a click takes that one.
struct PickerListCase {
    const char* name;
    bool glass;
    int count;
    bool icons;
    ColorScheme scheme;
    int current;
    int downs;
    int hovered;
};

constexpr PickerListCase kPickerListCases[] = {
    {"glass short light", true, 3, false, ColorScheme::light, 0, 2, -1},
    {"glass short dark", true, 3, false, ColorScheme::dark, 0, 2, -1},
    {"plain short light", false, 3, false, ColorScheme::light, 0, 2, 1},
    {"plain short dark", false, 3, false, ColorScheme::dark, 0, 2, 1},
    // Longer than the screen is high (a list that pops up as a menu shows all the rows that
    // fit): the keys scroll it.
    {"glass long light", true, 80, false, ColorScheme::light, 3, 12, 2},
    {"glass long dark", true, 80, false, ColorScheme::dark, 3, 12, 2},
    {"plain long light", false, 80, false, ColorScheme::light, 3, 12, -2},
    {"plain long dark", false, 80, false, ColorScheme::dark, 3, 12, -2},
    {"glass icons light", true, 4, true, ColorScheme::light, 1, 2, -2},
    {"glass icons dark", true, 4, true, ColorScheme::dark, 1, 2, -2},
};

constexpr const char* kPickerListSymbols[] = {"flame.fill", "book", "pencil", "clock"};

QString pickerListItem(int row, int count) {
    if (count <= 4) {
        const char* names[] = {"System", "Light", "Dark", "Followers only"};
        return QString::fromLatin1(names[row]);
    }
    return QStringLiteral("Project %1").arg(row + 1);
}

// What a row of the list looks like in a picture of its popup.
struct RowLook {
    QRect area;   // in the picture
    QColor fill;  // the colour most of the row shows
    QColor ink;   // the pixel least like the fill: text or a mark
    int leadInk;  // the first column (from the row's leading edge) holding ink, or -1
};

class PickerList : public ::testing::TestWithParam<PickerListCase> {
  protected:
    void SetUp() override {
        const PickerListCase& c = GetParam();
        scheme_.emplace(c.scheme);
        auto* layout = new QHBoxLayout(&window_);
        picker_ = new QComboBox();
        for (int row = 0; row < c.count; ++row) {
            if (c.icons) {
                picker_->addItem(app::design::SymbolCatalogue::icon(
                                     kPickerListSymbols[row],
                                     app::design::paletteFor(c.scheme).color(QPalette::Text)),
                                 pickerListItem(row, c.count));
            } else {
                picker_->addItem(pickerListItem(row, c.count));
            }
        }
        picker_->setCurrentIndex(c.current);
        layout->addWidget(c.glass ? static_cast<QWidget*>(app::design::glassPicker(picker_))
                                  : picker_);
        layout->addStretch(1);
        window_.resize(420, 120);
        window_.move(200, 300);
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    void open() {
        picker_->showPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker_->view()->window()));
        QCoreApplication::processEvents();
    }

    QAbstractItemView& list() const { return *picker_->view(); }
    QWidget& popup() const { return *picker_->view()->window(); }

    QImage picture() const {
        return popup().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // The rows whose height is wholly in sight, first to last.
    std::vector<int> rowsInSight() const {
        std::vector<int> rows;
        for (int row = 0; row < picker_->count(); ++row) {
            const QRect area = list().visualRect(list().model()->index(row, 0));
            if (area.top() >= 0 && area.bottom() < list().viewport()->height()) {
                rows.push_back(row);
            }
        }
        return rows;
    }

    RowLook look(const QImage& image, int row) const {
        const QRect inView =
            list().visualRect(list().model()->index(row, 0)) & list().viewport()->rect();
        RowLook found{
            QRect(list().viewport()->mapTo(&popup(), inView.topLeft()), inView.size()), {}, {}, -1};
        found.fill = mostCommonColour(image, found.area);
        found.ink = inkIn(image, found.area, found.fill);
        // Ink is what stands 3:1 from the fill; the fill's own rounded ends are left aside.
        for (int x = found.area.left() + 8; x <= found.area.right() && found.leadInk < 0; ++x) {
            for (int y = found.area.top(); y <= found.area.bottom(); ++y) {
                if (contrastRatio(QColor(image.pixel(x, y)), found.fill) >= 3.0) {
                    found.leadInk = x - found.area.left();
                    break;
                }
            }
        }
        return found;
    }

    // The list shows `highlighted` on a highlight standing 3:1 from the rows beside it, its
    // text 4.5:1 on it, and every other row in sight alike, plain.
    void expectHighlighted(const QImage& image, int highlighted) const {
        SCOPED_TRACE("highlighted row " + std::to_string(highlighted));
        const std::vector<int> rows = rowsInSight();
        ASSERT_NE(std::find(rows.begin(), rows.end(), highlighted), rows.end())
            << "the highlighted row is out of sight";
        const RowLook lit = look(image, highlighted);
        EXPECT_GE(contrastRatio(lit.ink, lit.fill), 4.5)
            << lit.ink.name().toStdString() << " on " << lit.fill.name().toStdString();
        const QColor plainFill = look(image, plainRow(highlighted, highlighted)).fill;
        for (const int row : rows) {
            if (row == highlighted) {
                continue;
            }
            const RowLook plain = look(image, row);
            if (row == highlighted - 1 || row == highlighted + 1) {
                EXPECT_GE(contrastRatio(lit.fill, plain.fill), 3.0)
                    << "row " << row << " " << plain.fill.name().toStdString() << " beside "
                    << lit.fill.name().toStdString();
            }
            EXPECT_LT(contrastRatio(plain.fill, plainFill), 1.1)
                << "row " << row << " looks highlighted too";
        }
    }

    // A row in sight other than `one` and `other`.
    int plainRow(int one, int other) const {
        for (const int row : rowsInSight()) {
            if (row != one && row != other) {
                return row;
            }
        }
        ADD_FAILURE() << "no plain row in sight";
        return one;
    }

    bool inSight(int row) const {
        const std::vector<int> rows = rowsInSight();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }

    // The picker's current item carries a mark before its text that a plain row does not:
    // ink where a plain row's text or icon has not begun.
    void expectMarked(const QImage& image, int marked, int plain) const {
        const RowLook withMark = look(image, marked);
        const RowLook without = look(image, plain);
        ASSERT_GT(without.leadInk, 0);
        EXPECT_GE(withMark.leadInk, 0);
        EXPECT_LT(withMark.leadInk, without.leadInk - 2)
            << "no mark before the text of row " << marked;
    }

    QPoint centreOf(int row) const {
        return list().visualRect(list().model()->index(row, 0)).center();
    }

    void save(const QImage& image, const char* moment) const {
        std::string name = std::string("picker-list-") + GetParam().name + "-" + moment + ".png";
        std::replace(name.begin(), name.end(), ' ', '-');
        saveDesignArtifact(image, QString::fromStdString(name));
    }

    QApplication& application_ = qtTestApplication();
    std::optional<ScopedApplicationScheme> scheme_;
    QWidget window_;
    QComboBox* picker_ = nullptr;
};

TEST_P(PickerList, MarksTheCurrentItemAndHighlightsTheRowOfTheKeysOrThePointerAndTakesIt) {
    const PickerListCase& c = GetParam();
    open();
    // It opens on the current item, marked.
    EXPECT_EQ(list().currentIndex().row(), c.current);
    QImage image = picture();
    expectHighlighted(image, c.current);

    int row = c.current;
    for (int press = 0; press < c.downs; ++press) {
        QTest::keyClick(&list(), Qt::Key_Down);
        ++row;
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(list().currentIndex().row(), row);
    if (c.count > 40) {
        EXPECT_GT(list().verticalScrollBar()->value(), 0) << "the list did not scroll";
    }
    image = picture();
    save(image, "keyboard");
    expectHighlighted(image, row);
    // The current item keeps its mark; the row the keys are on is not the picker's choice yet.
    if (inSight(c.current)) {
        expectMarked(image, c.current, plainRow(c.current, row));
    }
    QTest::keyClick(&list(), Qt::Key_Up);
    --row;
    QCoreApplication::processEvents();
    expectHighlighted(picture(), row);
    EXPECT_EQ(picker_->currentIndex(), c.current);

    QTest::keyClick(&list(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup().isVisible());
    EXPECT_EQ(picker_->currentIndex(), row);

    // The pointer: the row under it is highlighted, and a click takes it.
    open();
    const int chosen = row;
    const int hovered = inSight(chosen + c.hovered) ? chosen + c.hovered : chosen - c.hovered;
    ASSERT_TRUE(inSight(hovered));
    // Twice: a move to where the pointer already is (the last case's place) is no move.
    QTest::mouseMove(list().viewport(), centreOf(hovered) - QPoint(4, 0));
    QTest::mouseMove(list().viewport(), centreOf(hovered));
    QCoreApplication::processEvents();
    ASSERT_EQ(list().currentIndex().row(), hovered);
    image = picture();
    save(image, "hovered");
    expectHighlighted(image, hovered);
    if (inSight(chosen)) {
        expectMarked(image, chosen, plainRow(chosen, hovered));
    }
    QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(hovered));
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup().isVisible());
    EXPECT_EQ(picker_->currentIndex(), hovered);
}

// The pointer leaves the open list: as in a desktop menu, no row stays highlighted and Return
// takes nothing; back on a row, that row is highlighted and Return takes it; and with none
// highlighted, the arrow keys start from the picker's choice.
TEST_P(PickerList, TheHighlightGoesWithThePointerAndReturnTakesOnlyWhatIsHighlighted) {
    const PickerListCase& c = GetParam();
    open();
    const int chosen = c.current;
    const int hovered = inSight(chosen + 1) ? chosen + 1 : chosen - 1;
    const int later = plainRow(chosen, hovered);
    QTest::mouseMove(list().viewport(), centreOf(hovered) - QPoint(4, 0));
    QTest::mouseMove(list().viewport(), centreOf(hovered));
    QCoreApplication::processEvents();
    ASSERT_EQ(list().currentIndex().row(), hovered);

    // Out beside the list, on the window below it.
    const QPoint outside = popup().mapToGlobal(QPoint(popup().width() + 30, popup().height() / 2));
    QTest::mouseMove(&popup(), popup().mapFromGlobal(outside));
    QCoreApplication::processEvents();
    EXPECT_FALSE(list().currentIndex().isValid())
        << "row " << list().currentIndex().row() << " stays highlighted";
    QImage image = picture();
    save(image, "left");
    const QColor plainFill = look(image, later).fill;
    for (const int row : rowsInSight()) {
        EXPECT_LT(contrastRatio(look(image, row).fill, plainFill), 1.1)
            << "row " << row << " looks highlighted";
    }
    QTest::keyClick(&list(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(picker_->currentIndex(), chosen);

    // Back on a row.
    QTest::mouseMove(list().viewport(), centreOf(later) - QPoint(4, 0));
    QTest::mouseMove(list().viewport(), centreOf(later));
    QCoreApplication::processEvents();
    ASSERT_EQ(list().currentIndex().row(), later);
    expectHighlighted(picture(), later);

    // Out again, then the keys: they start from the choice.
    QTest::mouseMove(&popup(), popup().mapFromGlobal(outside));
    QCoreApplication::processEvents();
    ASSERT_FALSE(list().currentIndex().isValid());
    QTest::keyClick(&list(), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(list().currentIndex().row(), chosen);
    expectHighlighted(picture(), chosen);
    QTest::keyClick(&list(), Qt::Key_Down);
    QTest::keyClick(&list(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup().isVisible());
    EXPECT_EQ(picker_->currentIndex(), chosen + 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PickerList, ::testing::ValuesIn(kPickerListCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// An open list is heard by its picker's name, as the picker is: its label's (a label tied to a
// glass picker stands beside the picker's surface, not beside the picker) or its own. Its rows
// are named list items, the picker's choice selected and focused.
TEST(PickerListAccessible, TheOpenListIsNamedAfterItsPickerAndItsRowsAreNamedItems) {
    qtTestApplication();
    struct Case {
        const char* name;
        bool glass;
        bool label;  // else a name of its own
    };
    for (const Case c : {Case{"glass labelled", true, true}, Case{"plain labelled", false, true},
                         Case{"glass named", true, false}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* form = new QFormLayout(&window);
        auto* picker = new QComboBox();
        picker->addItems(
            {QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
        picker->setCurrentIndex(1);
        QWidget* field = c.glass ? static_cast<QWidget*>(app::design::glassPicker(picker)) : picker;
        if (c.label) {
            auto* label = new QLabel(QStringLiteral("&Appearance"));
            label->setBuddy(picker);
            form->addRow(label, field);
        } else {
            picker->setAccessibleName(QStringLiteral("Appearance"));
            form->addRow(field);
        }
        window.resize(360, 100);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

        picker->showPopup();
        QAbstractItemView& view = *picker->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.window()));
        QCoreApplication::processEvents();
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Appearance"));
        EXPECT_EQ(list->role(), QAccessible::List);
        ASSERT_EQ(list->childCount(), 3);
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface* item = list->child(row);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), picker->itemText(row));
            EXPECT_EQ(item->state().selected, row == 1) << "row " << row;
            EXPECT_EQ(item->state().focused, row == 1) << "row " << row;
        }
        picker->hidePopup();
    }
}

// A picker near the bottom of a laptop's screen, as "When you write" at the foot of a page or
// the last setting of a list: its open list stays on the screen, whatever its length and
// wherever the choice lies in it, also when it grows after it is placed (by a scroll bar's
// height, as Qt makes a list whose rows are a pixel too wide).
TEST(PickerListOnScreen, AListOpenedNearTheScreensBottomStaysOnIt) {
    qtTestApplication();
    QScreen* laptop = laptopScreen();
    ASSERT_NE(laptop, nullptr);
    struct Case {
        const char* name;
        bool glass;
        int count;
        int current;
        bool wide = false;  // an item wider than the screen: the list is as wide as the screen
    };
    for (const Case c :
         {Case{"glass short, first chosen", true, 2, 0},
          Case{"glass short, last chosen", true, 6, 5}, Case{"plain short", false, 6, 0},
          Case{"glass long", true, 40, 2}, Case{"plain long", false, 40, 39},
          Case{"glass wide", true, 3, 0, true}, Case{"plain wide", false, 3, 0, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addStretch(1);
        auto* picker = new QComboBox();
        for (int row = 0; row < c.count; ++row) {
            picker->addItem(QStringLiteral("%1 minutes").arg(row + 1));
        }
        if (c.wide) {
            picker->setItemText(1, QStringLiteral("A very long choice ").repeated(12));
            picker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            picker->setMinimumContentsLength(12);
        }
        picker->setCurrentIndex(c.current);
        auto* line = new QHBoxLayout();
        line->addStretch(1);
        line->addWidget(c.glass ? static_cast<QWidget*>(app::design::glassPicker(picker)) : picker);
        column->addLayout(line);
        window.createWinId();
        window.windowHandle()->setScreen(laptop);
        window.setGeometry(kLaptopAvailableArea.adjusted(300, 400, -300, -4));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const QRect pickerOnScreen(picker->mapToGlobal(QPoint()), picker->size());
        ASSERT_GT(pickerOnScreen.bottom(), kLaptopAvailableArea.bottom() - 40);

        picker->showPopup();
        QWidget& popup = *picker->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        QCoreApplication::processEvents();
        const QRect frame = popup.frameGeometry();
        EXPECT_TRUE(kLaptopAvailableArea.contains(frame))
            << frame.width() << " x " << frame.height() << " at " << frame.x() << ", " << frame.y()
            << " on " << kLaptopAvailableArea.bottom();
        // The choice is in sight in it.
        const QRect choice = picker->view()->visualRect(picker->view()->currentIndex());
        EXPECT_TRUE(picker->view()->viewport()->rect().contains(choice)) << "the choice is hidden";
        popup.setGeometry(popup.geometry().adjusted(0, 0, 0, 10));
        QCoreApplication::processEvents();
        EXPECT_TRUE(kLaptopAvailableArea.contains(popup.frameGeometry()))
            << "grown to " << popup.frameGeometry().bottom();
        picker->hidePopup();
    }
}

}  // namespace
}  // namespace lexmoor::testing
