#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/QtTestApplication.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::testing {
namespace {

// A redraw that removes the focused button (the one just pressed) leaves the page where the
// writer had scrolled it, instead of jumping to whichever control takes the focus next.
TEST(ViewSupport, ClearingTheFocusedRowKeepsTheScrollPosition) {
    qtTestApplication();
    QScrollArea area;
    area.setFocusPolicy(Qt::NoFocus);
    area.resize(300, 200);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // The first control of the page, which would take the focus next.
    column->addWidget(new QPushButton(QStringLiteral("Top")));
    for (int row = 0; row < 30; ++row) {
        auto* filler = new QWidget;
        filler->setFixedHeight(30);
        column->addWidget(filler);
    }
    auto* redrawn = new QVBoxLayout;
    column->addLayout(redrawn);
    auto* pressed = new QPushButton(QStringLiteral("Join"));
    redrawn->addWidget(pressed);
    area.setWidget(page);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    pressed->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), pressed);
    const int scrolled = area.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    app::views::clearLayout(*redrawn);
    EXPECT_EQ(area.verticalScrollBar()->value(), scrolled);
}

}  // namespace
}  // namespace lexmoor::testing
