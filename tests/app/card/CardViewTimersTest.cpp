#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/card/WriterCardTestSupport.h"
#include "app/support/Grab.h"
#include "card/AuroraOverlay.h"
#include "card/CardAnimationView.h"
#include "card/CardEffects.h"
#include "card/HeatHazeDistortion.h"
#include "card/WriterCardView.h"
#include "card/WriterDNAView.h"
#include "card/WritingSigilView.h"
#include "design/Theme.h"
#include "model/DateProviding.h"
#include "model/EnumTable.h"
#include "platform/Waiting.h"

namespace lexmoor::testing {
namespace {

using namespace app::card;

// One moving view, seen through what every one of them offers.
struct Moving {
    QWidget* widget;
    std::function<bool()> running;
    std::function<int()> paints;
    std::function<void(bool)> setAnimated;
    std::function<double()> time;
};

struct Kind {
    const char* name;
    std::function<Moving(bool animated, std::shared_ptr<const DateProviding>, QWidget*)> make;
};

template <class View>
Moving seen(View* view) {
    return {view, [view] { return view->isTimerRunning(); }, [view] { return view->paintCount(); },
            [view](bool animated) { view->setAnimated(animated); },
            [view] { return view->time(); }};
}

const Kind kKinds[] = {
    {"particle field",
     [](bool animated, std::shared_ptr<const DateProviding>, QWidget* parent) {
         return seen(new CardAnimationView(CardAnimation::heatDraft, CardPalette::ember, 7,
                                           animated, parent));
     }},
    {"aurora",
     [](bool animated, std::shared_ptr<const DateProviding> clock, QWidget* parent) {
         return seen(new AuroraOverlay(CardPalette::gold, animated, std::move(clock), parent));
     }},
    {"heat haze",
     [](bool animated, std::shared_ptr<const DateProviding>, QWidget* parent) {
         return seen(new HeatHazeDistortion(
             animated, [](QPainter&, const QSizeF&, double) {}, 6, 56, 5, parent));
     }},
    {"DNA",
     [](bool animated, std::shared_ptr<const DateProviding> clock, QWidget* parent) {
         WriterDNA dna;
         dna.waves = {{0.5, 1, 0, 2}};
         return seen(new WriterDNAView(dna, animated, true, std::move(clock), parent));
     }},
    // The still motion's embers flicker in place, so it keeps a clock like any other motion.
    {"still particle field",
     [](bool animated, std::shared_ptr<const DateProviding>, QWidget* parent) {
         return seen(
             new CardAnimationView(CardAnimation::none, CardPalette::ember, 7, animated, parent));
     }},
    {"still card",
     [](bool animated, std::shared_ptr<const DateProviding> clock, QWidget* parent) {
         app::WriterCardData data = sampleCardData();
         data.animation = CardAnimation::none;
         auto* card =
             new WriterCardView(data, animated, std::nullopt, 0, 14, std::move(clock), parent);
         return Moving{card, [card] { return card->isTimerRunning(); },
                       [card] { return card->paintCount(); },
                       [card](bool live) { card->setInteractive(live); },
                       [card] { return card->effectsTime(); }};
     }},
};

class CardViewTimersTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        qtTestApplication();
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
        new QVBoxLayout(window.get());
    }

    Moving make(bool animated) {
        Moving view = GetParam().make(animated, clock, window.get());
        window->layout()->addWidget(view.widget);
        return view;
    }

    void showWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // 2025-03-12 14:30 UTC.
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(Date(1741789800.0));
    std::unique_ptr<QWidget> window;
};

TEST_P(CardViewTimersTest, AHiddenViewRunsNoTimerAndPaintsNothing) {
    const Moving view = make(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.running());
    EXPECT_EQ(view.paints(), 0);
}

TEST_P(CardViewTimersTest, TheTimerRunsOnlyWhileShownAndNotMinimized) {
    const Moving view = make(true);
    showWindow();
    EXPECT_TRUE(view.running());
    QTRY_VERIFY_WITH_TIMEOUT(view.paints() > 0, kGenerousTimeoutMilliseconds);

    window->hide();
    EXPECT_FALSE(view.running());
    showWindow();
    EXPECT_TRUE(view.running());

    window->setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(view.running());
    window->setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(view.running());

    view.widget->hide();
    EXPECT_FALSE(view.running());
}

// On a page of a scrolling column, as the card sits on the writer's own page: it moves only
// while some of it is in sight.
TEST_P(CardViewTimersTest, TheTimerStopsWhileScrolledOutOfSightOrWhileAnotherPageShows) {
    auto* pages = new QStackedWidget(window.get());
    window->layout()->addWidget(pages);
    auto* scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    auto* column = new QWidget(scroll);
    auto* stack = new QVBoxLayout(column);
    const Moving view = GetParam().make(true, clock, column);
    view.widget->setFixedHeight(120);
    stack->addWidget(view.widget);
    stack->addSpacing(2000);
    scroll->setWidget(column);
    pages->addWidget(scroll);
    pages->addWidget(new QWidget(pages));
    showWindow();
    EXPECT_TRUE(view.running());

    QScrollBar& bar = *scroll->verticalScrollBar();
    bar.setValue(bar.maximum());
    EXPECT_FALSE(view.running()) << "scrolled out of sight";
    bar.setValue(60);
    EXPECT_TRUE(view.running()) << "half in sight";
    bar.setValue(0);

    pages->setCurrentIndex(1);
    EXPECT_FALSE(view.running()) << "another page in its place";
    pages->setCurrentIndex(0);
    EXPECT_TRUE(view.running());
}

TEST_P(CardViewTimersTest, AStillViewNeverStartsOneAndDrawsTimeZero) {
    const Moving view = make(false);
    showWindow();
    QTRY_VERIFY_WITH_TIMEOUT(view.paints() > 0, kGenerousTimeoutMilliseconds);
    EXPECT_FALSE(view.running());
    EXPECT_EQ(view.time(), 0.0);
    clock->advance(30);
    EXPECT_EQ(view.time(), 0.0);

    view.setAnimated(true);
    EXPECT_TRUE(view.running());
    view.setAnimated(false);
    EXPECT_FALSE(view.running());
}

INSTANTIATE_TEST_SUITE_P(Card, CardViewTimersTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::erase(name, ' ');
                             return name;
                         });

// The card's views tick at most 30 times a second and the DNA strip at most 15, each as
// often as that allows.
TEST(CardClockTest, FrameIntervalsKeepToTheirRates) {
    struct Case {
        const char* view;
        int interval;
        int framesPerSecond;
    };
    const Case cases[] = {
        {"card", WriterCardView::kFrameInterval, 30},
        {"particle field", CardAnimationView::kFrameInterval, 30},
        {"aurora", AuroraOverlay::kFrameInterval, 30},
        {"heat haze", HeatHazeDistortion::kFrameInterval, 30},
        {"DNA", WriterDNAView::kFrameInterval, 15},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.view);
        EXPECT_LE(1000.0 / row.interval, row.framesPerSecond);
        EXPECT_GT(1000.0 / (row.interval - 1), row.framesPerSecond);
    }
}

TEST(CardClockTest, TheAuroraAndTheDNAFollowTheApplicationClockFrom2001) {
    qtTestApplication();
    auto clock = std::make_shared<MutableDateProvider>(Date(978307200.0 + 1000.5));
    AuroraOverlay aurora(CardPalette::ember, true, clock);
    WriterDNAView dna({}, true, false, clock);
    EXPECT_EQ(aurora.time(), 1000.5);
    EXPECT_EQ(dna.time(), 1000.5);
    clock->advance(2);
    EXPECT_EQ(aurora.time(), 1002.5);
    EXPECT_EQ(dna.time(), 1002.5);
    // The particle field counts from its first showing instead.
    CardAnimationView field(CardAnimation::embers, CardPalette::ember, 1, true);
    EXPECT_EQ(field.time(), 0.0);
}

// The views as widgets, stacked as the card stacks them over a dark ground: for looking at.
TEST(CardWidgetsTest, Pictures) {
    qtTestApplication();
    const QSize size(380, 220);
    auto clock = std::make_shared<MutableDateProvider>(Date(1741789800.0));
    for (const auto& entry : EnumTable<CardAnimation>::entries) {
        QWidget card;
        card.setAutoFillBackground(true);
        QPalette palette = card.palette();
        palette.setColor(QPalette::Window, app::design::Theme::charcoal());
        card.setPalette(palette);
        if (entry.value == CardAnimation::aurora) {
            new AuroraOverlay(CardPalette::rose, false, clock, &card);
        }
        if (entry.value == CardAnimation::heatHaze) {
            const auto backdrop = [](QPainter& painter, const QSizeF& area, double time) {
                QLinearGradient ground(QPointF(0, 0), QPointF(area.width(), area.height()));
                ground.setColorAt(0, app::design::Theme::charcoal());
                ground.setColorAt(1, QColor::fromRgbF(0.465f, 0.106f, 0.042f));
                painter.fillRect(QRectF(QPointF(0, 0), area), ground);
                painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
                for (int x = 20; x < area.width(); x += 40) {
                    painter.drawLine(QPointF(x, 0), QPointF(x, area.height()));
                }
                CardEffects::draw(painter, CardAnimation::heatHaze, CardPalette::rose, 11, time,
                                  area);
            };
            // A moment at which the ripple shows.
            auto* haze = new HeatHazeDistortion(
                false, [backdrop](QPainter& p, const QSizeF& a, double) { backdrop(p, a, 0.7); }, 6,
                56, 5, &card);
            haze->resize(size);
        } else {
            new CardAnimationView(entry.value, CardPalette::rose, 11, false, &card);
        }
        for (QWidget* child : card.findChildren<QWidget*>()) {
            child->resize(size);
        }
        saveArtifact(grab(card, size),
                     QStringLiteral("card-widget-%1")
                         .arg(QString::fromLatin1(entry.raw.data(), entry.raw.size())));
    }
    QWidget panel;
    auto* dna =
        new WriterDNAView({0, {{0.6, 1.3, 0.4, 4}, {0.4, 2.4, 2.0, 2.5}, {0.7, 0.9, 4.1, 6}}},
                          false, true, clock, &panel);
    dna->setGeometry(10, 10, 260, 120);
    auto* sigil = new WritingSigilView({}, true, true, {}, &panel);
    sigil->setGeometry(280, 10, 200, 120);
    saveArtifact(grab(panel, QSize(490, 140)), QStringLiteral("card-widget-dna-sigil"));
}

}  // namespace
}  // namespace lexmoor::testing
