#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "charts/AnalyticsCard.h"
#include "charts/DistributionStatsRow.h"
#include "charts/WorkBreakdownCharts.h"

namespace lexmoor::app::charts {
namespace {

struct Counted {
    int calls = 0;
    std::function<QWidget*()> factory() {
        return [this] {
            ++calls;
            return new QLabel(QStringLiteral("chart"));
        };
    }
};

QStringList visibleTexts(const QWidget& root) {
    QStringList texts;
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        if (label->isVisible()) {
            texts << label->text();
        }
    }
    return texts;
}

TEST(AnalyticsCard, AnEmptyCardNeverBuildsItsContentButShowsHeaderAndAccessory) {
    lexmoor::testing::qtTestApplication();
    QWidget screen;
    auto* picker = new QPushButton(QStringLiteral("Net"), &screen);
    AnalyticsCard card(&screen);
    Counted counted;
    card.setFields({"Daily output distribution", QString("Net words per writing day"), true,
                    "No writing days in this range.", std::nullopt, picker, counted.factory()});
    screen.resize(600, 300);
    screen.show();

    EXPECT_EQ(counted.calls, 0);
    EXPECT_EQ(card.content(), nullptr);
    ASSERT_NE(card.emptyLabel(), nullptr);
    EXPECT_GE(card.emptyLabel()->height(), 110);
    EXPECT_EQ(card.emptyLabel()->alignment(), Qt::AlignCenter);
    const QStringList texts = visibleTexts(card);
    EXPECT_TRUE(texts.contains("Daily output distribution"));
    EXPECT_TRUE(texts.contains("Net words per writing day"));
    EXPECT_TRUE(texts.contains("No writing days in this range."));
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(card.isAncestorOf(picker));
    // The accessory sits at the header's trailing end.
    EXPECT_GT(picker->mapTo(&card, QPoint()).x(), card.width() / 2);

    // Refilled with content and without the accessory: the factory runs once, and the
    // screen's picker is handed back, hidden, never deleted.
    card.setFields({"Daily output distribution", std::nullopt, false, "unused", std::nullopt,
                    nullptr, counted.factory()});
    EXPECT_EQ(counted.calls, 1);
    ASSERT_NE(card.content(), nullptr);
    EXPECT_EQ(card.emptyLabel(), nullptr);
    EXPECT_FALSE(card.isAncestorOf(picker));
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->parentWidget(), &screen);
}

TEST(AnalyticsCard, IsOneAccessibleElementNamedBySummaryElseTitle) {
    lexmoor::testing::qtTestApplication();
    Counted counted;
    const auto plain = [&counted](bool isEmpty, std::optional<QString> summary) {
        return [&counted, isEmpty, summary]() -> std::unique_ptr<AnalyticsCard> {
            auto card = std::make_unique<AnalyticsCard>();
            card->setFields({"Writing cadence", QString("subtitle"), isEmpty, "message", summary,
                             nullptr, counted.factory()});
            return card;
        };
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<AnalyticsCard>()> make;
        QString spoken;
    };
    const Case cases[] = {
        {"empty, with summary", plain(true, QString("Writing cadence histogram. 0 gaps.")),
         "Writing cadence histogram. 0 gaps."},
        {"content, with summary", plain(false, QString("Goal performance. 1 met.")),
         "Goal performance. 1 met."},
        {"content, no summary", plain(false, std::nullopt), "Writing cadence"},
        {"empty, with an empty summary", plain(true, QString()), "Writing cadence"},
        {"work types with too few sessions",
         [] {
             auto chart = std::make_unique<WorkTypeProductivityChart>();
             WorkTypeProductivity tooFew;
             tooFew.type = SessionType::research;
             tooFew.medianWordsPerHour = 400;
             tooFew.sampleCount = 2;
             tooFew.isSufficient = false;
             chart->setItems({tooFew});
             return std::unique_ptr<AnalyticsCard>(std::move(chart));
         },
         "Productivity by work type"},
        {"phases without active time",
         [] {
             auto chart = std::make_unique<PhaseEffortChart>();
             ProjectPhaseEffort idle;
             idle.projectName = "Idle";
             chart->setEfforts({idle});
             return std::unique_ptr<AnalyticsCard>(std::move(chart));
         },
         "Effort by phase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<AnalyticsCard> card = c.make();
        card->show();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(card.get());
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::Chart);
        EXPECT_EQ(element->childCount(), 0);
        EXPECT_EQ(element->text(QAccessible::Name), c.spoken);
    }
}

// A card with a picker in its header is a group named by its summary around the picker: a
// screen reader speaks a named group's name when the focus enters it, and says nothing of a
// chart's. The drawing, which the summary speaks for, is no element of its own: reviewing the
// screen would read the same summary twice.
TEST(AnalyticsCard, WithAnAccessoryIsAGroupNamedBySummaryAroundTheAccessoryAlone) {
    lexmoor::testing::qtTestApplication();
    QWidget screen;
    auto* picker = new QComboBox(&screen);
    picker->addItems({"Net", "Gross"});
    AnalyticsCard card(&screen);
    Counted counted;
    const struct {
        const char* name;
        bool isEmpty;
        std::optional<QString> summary;
        QString spoken;
    } cases[] = {
        {"content, with summary", false, QString("Daily output. 12 days."),
         "Daily output. 12 days."},
        {"empty, no summary", true, std::nullopt, "Daily output distribution"},
    };
    screen.resize(600, 300);
    screen.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card.setFields({"Daily output distribution", std::nullopt, c.isEmpty, "Nothing yet.",
                        c.summary, picker, counted.factory()});
        card.resize(560, 280);
        card.layout()->activate();
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&card);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->role(), QAccessible::Grouping);
        EXPECT_EQ(element->text(QAccessible::Name), c.spoken);
        ASSERT_EQ(element->childCount(), 1);

        // Nothing in the card but the picker answers for the drawing's place.
        QWidget* body = c.isEmpty ? static_cast<QWidget*>(card.emptyLabel()) : card.content();
        ASSERT_NE(body, nullptr);
        const QPoint inBody = body->mapToGlobal(body->rect().center());
        EXPECT_EQ(element->childAt(inBody.x(), inBody.y()), nullptr);
        EXPECT_EQ(element->child(1), nullptr);

        QAccessibleInterface* control = element->child(0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->object(), picker);
        EXPECT_EQ(element->indexOfChild(control), 0);
        // The picker's way up passes through the card, as a reader walks it for the context.
        ASSERT_NE(control->parent(), nullptr);
        EXPECT_EQ(control->parent()->object(), &card);
        const QPoint centre = picker->mapToGlobal(picker->rect().center());
        EXPECT_EQ(element->childAt(centre.x(), centre.y()), control);

        // Walking the screen as a reader reviews it meets the summary once, on the group.
        int named = 0;
        std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                   int depth) {
            if (node == nullptr || depth > 12) {
                return;
            }
            named += node->text(QAccessible::Name) == c.spoken ? 1 : 0;
            for (int index = 0; index < node->childCount(); ++index) {
                walk(node->child(index), depth + 1);
            }
        };
        walk(QAccessible::queryAccessibleInterface(&screen), 0);
        EXPECT_EQ(named, 1);
    }

    // Without its picker the card is one chart element again.
    card.setFields({"Daily output distribution", std::nullopt, false, "unused",
                    QString("Daily output. 12 days."), nullptr, counted.factory()});
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&card);
    EXPECT_EQ(element->role(), QAccessible::Chart);
    EXPECT_EQ(element->childCount(), 0);
}

TEST(DistributionStatsRow, ShowsSixFiguresInOrderEvenForTheEmptySummary) {
    lexmoor::testing::qtTestApplication();
    const DistributionStatsRow row(DistributionSummary::empty,
                                   [](double value) { return QString::number(value) + "!"; });
    const std::vector<std::pair<QString, QString>> expected{
        {"Mean", "0!"}, {"Median", "0!"}, {"P25", "0!"},
        {"P75", "0!"},  {"Min", "0!"},    {"Max", "0!"},
    };
    EXPECT_EQ(row.figures(), expected);
}

}  // namespace
}  // namespace lexmoor::app::charts
