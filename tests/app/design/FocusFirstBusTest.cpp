// What a screen reader finds in a table whose rows are inserted, with the application's order of
// accessibility events in place: the window is a small table in a child process with an AT-SPI
// bus of its own (app/support/BusWindow.h), and the test reads its cells over the bus, as Orca
// does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/BusWindow.h"
#include "design/FocusFirst.h"

namespace lexmoor::testing {
namespace {

using namespace accessibility_bus;

constexpr std::uint32_t kInsert = 0xff63;
const QStringList kHeaderRows{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                        QStringLiteral("Delta")};
constexpr int kColumns = 2;
constexpr int kInserted = 2;

// The position of a row's header cell among the table's children: the column headers' row
// first, and each row led by its header.
int rowHeaderIndex(int row) {
    return (row + 1) * (kColumns + 1);
}

// Where Insert puts two rows at the top.
class InsertingRows final : public QObject {
  public:
    explicit InsertingRows(QStandardItemModel& model) : model_(&model) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(event)->key() != Qt::Key_Insert) {
            return false;
        }
        model_->insertRows(0, kInserted);
        for (int row = 0; row < kInserted; ++row) {
            model_->setVerticalHeaderItem(row,
                                          new QStandardItem(QStringLiteral("New %1").arg(row)));
        }
        return true;
    }

  private:
    QStandardItemModel* model_;
};

// A table of four named rows, focused, until the file QUORVANE_BUS_UNTIL names appears; Insert
// puts two rows above them. Follows the window's part in BusWindow: "window shown" once
// active, its focus told again until the listener has heard it, then "focus heard".
TEST(FocusFirstBusWindow, DISABLED_ShowsATableThatInsertsRows) {
    qtTestApplication();
    app::design::FocusFirst::install();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QStandardItemModel model(static_cast<int>(kHeaderRows.size()), kColumns);
    for (int row = 0; row < kHeaderRows.size(); ++row) {
        model.setVerticalHeaderItem(row, new QStandardItem(kHeaderRows[row]));
        for (int cell = 0; cell < kColumns; ++cell) {
            model.setItem(row, cell, new QStandardItem(kHeaderRows[row] + QString::number(cell)));
        }
    }
    auto* table = new QTableView;
    table->setModel(&model);
    InsertingRows inserting(model);
    table->installEventFilter(&inserting);
    column->addWidget(table);
    window.resize(480, 360);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->setFocus(Qt::OtherFocusReason);
    table->setCurrentIndex(model.index(0, 0));
    accessibility_bus::runUntilTold([] {});
}

// Rows inserted above those a screen reader has met leave each row's header cell on its row:
// the header it knew as Alpha's is still Alpha's, two rows further down, and no other.
TEST(FocusFirstBus, RowsInsertedKeepEachRowsHeaderCellOnItsRow) {
    qtTestApplication();
    BusWindow window("", "FocusFirstBusWindow.DISABLED_*");
    ASSERT_EQ(window.failure(), "");
    AtspiListener& ear = window.ear();
    const std::optional<Object> focused = ear.focusSince(0);
    ASSERT_TRUE(focused.has_value());
    const int before = (static_cast<int>(kHeaderRows.size()) + 1) * (kColumns + 1);
    const Object table = ear.childCount(*focused) == before ? *focused : ear.parent(*focused);
    ASSERT_EQ(ear.childCount(table), before);

    std::vector<Object> headers;
    for (int row = 0; row < kHeaderRows.size(); ++row) {
        headers.push_back(ear.child(table, rowHeaderIndex(row)));
        ASSERT_EQ(ear.name(headers.back()), kHeaderRows[row].toStdString());
    }

    window.press(kInsert);
    const int after = before + kInserted * (kColumns + 1);
    ASSERT_TRUE(window.waitUntil([&] { return ear.childCount(table) == after; }))
        << "the table has " << ear.childCount(table) << " children after Insert";
    for (int row = 0; row < kHeaderRows.size(); ++row) {
        SCOPED_TRACE(kHeaderRows[row].toStdString());
        EXPECT_EQ(ear.name(headers[row]), kHeaderRows[row].toStdString());
        EXPECT_EQ(ear.child(table, rowHeaderIndex(row + kInserted)), headers[row]);
    }
    EXPECT_EQ(ear.name(ear.child(table, rowHeaderIndex(0))), "New 0");
}

}  // namespace
}  // namespace lexmoor::testing
