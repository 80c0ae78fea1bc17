#include "screens/ReadingOrder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

#include "app/QtTestApplication.h"

namespace lexmoor::testing {
namespace {

using app::screens::ReadingOrder;

QPushButton* namedButton(const char* name) {
    auto* made = new QPushButton(QString::fromLatin1(name));
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

std::vector<std::string> objectNames(const std::vector<QWidget*>& widgets) {
    std::vector<std::string> result;
    for (const QWidget* widget : widgets) {
        result.push_back(widget->objectName().toStdString());
    }
    return result;
}

// Layouts filled in another order than they read: the stops come as they read, whatever the
// order of building.
TEST(ReadingOrder, TheStopsComeAsTheLayoutsPlaceThem) {
    qtTestApplication();
    const struct {
        const char* name;
        std::function<void(QWidget&)> build;
        std::vector<std::string> stops;
    } cases[] = {
        {"a grid filled from its last cell",
         [](QWidget& root) {
             auto* grid = new QGridLayout(&root);
             grid->addWidget(namedButton("d"), 1, 1);
             grid->addWidget(namedButton("c"), 1, 0);
             grid->addWidget(namedButton("b"), 0, 1);
             grid->addWidget(namedButton("a"), 0, 0);
         },
         {"a", "b", "c", "d"}},
        {"a form with a row put first, its field before its label",
         [](QWidget& root) {
             auto* form = new QFormLayout(&root);
             auto* name = new QLineEdit;
             name->setObjectName(QStringLiteral("name"));
             form->addRow(QStringLiteral("Name"), name);
             form->insertRow(0, namedButton("first"));
             auto* label = namedButton("label");
             auto* field = namedButton("field");
             form->setWidget(2, QFormLayout::FieldRole, field);
             form->setWidget(2, QFormLayout::LabelRole, label);
         },
         {"first", "name", "label", "field"}},
        {"a row laid from the right, in a column built from the bottom",
         [](QWidget& root) {
             auto* column = new QBoxLayout(QBoxLayout::BottomToTop, &root);
             column->addWidget(namedButton("bottom"));
             auto* line = new QBoxLayout(QBoxLayout::RightToLeft);
             line->addWidget(namedButton("right"));
             line->addWidget(namedButton("left"));
             column->addLayout(line);
         },
         {"left", "right", "bottom"}},
        {"a scroll area's content, and a control hidden for now",
         [](QWidget& root) {
             auto* column = new QVBoxLayout(&root);
             auto* area = new QScrollArea;
             area->setObjectName(QStringLiteral("area"));
             auto* content = new QWidget;
             auto* inner = new QVBoxLayout(content);
             inner->addWidget(namedButton("inside"));
             QPushButton* hidden = namedButton("hidden");
             hidden->hide();
             inner->addWidget(hidden);
             area->setWidget(content);
             column->addWidget(namedButton("above"));
             column->addWidget(area);
         },
         {"above", "area", "inside", "hidden"}},
        {"labels, a window of its own and a control whose focus goes to another",
         [](QWidget& root) {
             auto* column = new QVBoxLayout(&root);
             auto* proxied = new QWidget;
             proxied->setFocusPolicy(Qt::StrongFocus);
             auto* inner = new QHBoxLayout(proxied);
             QPushButton* proxy = namedButton("proxy");
             inner->addWidget(proxy);
             proxied->setFocusProxy(proxy);
             column->addWidget(proxied);
             auto* dialog = new QWidget(&root, Qt::Dialog);
             new QPushButton(QStringLiteral("elsewhere"), dialog);
             column->addWidget(namedButton("last"));
         },
         {"proxy", "last"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QWidget root;
        test.build(root);
        EXPECT_EQ(objectNames(ReadingOrder::stops(root)), test.stops);
    }
}

// Rows added to a shown window come last of its chain; applied to the list, they stand
// between what is above and below it, and what comes before and after the list stays.
TEST(ReadingOrder, RowsBuiltLateTakeTheirPlaceInTheWindowsChain) {
    qtTestApplication();
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(namedButton("above"));
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    column->addWidget(list);
    column->addWidget(namedButton("below"));
    window.show();
    for (const char* name : {"row-1", "row-2"}) {
        rows->addWidget(namedButton(name));
    }
    const auto chain = [&window] {
        std::vector<std::string> order;
        for (QWidget* widget = window.nextInFocusChain(); widget != &window;
             widget = widget->nextInFocusChain()) {
            if (widget->focusPolicy() != Qt::NoFocus) {
                order.push_back(widget->objectName().toStdString());
            }
        }
        return order;
    };
    ASSERT_EQ(chain(), (std::vector<std::string>{"above", "below", "row-1", "row-2"}));

    ReadingOrder::apply(*list);
    EXPECT_EQ(chain(), (std::vector<std::string>{"above", "row-1", "row-2", "below"}));
    EXPECT_EQ(list->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace lexmoor::testing
