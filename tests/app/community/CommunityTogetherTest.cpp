// The "Together" card and the share text, over goals as the service could send them.

#include <gtest/gtest.h>

#include <QLabel>
#include <clocale>
#include <cmath>
#include <limits>

#include "app/QtTestApplication.h"
#include "app/community/CommunityScriptedHub.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "app/support/ZoneAndLocale.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/community/CommunityData.h"
#include "screens/community/CommunityView.h"
#include "screens/community/TogetherCard.h"

namespace lexmoor::testing {
namespace {

using app::screens::TogetherCard;

GlobalGoal goal(std::int64_t total, std::int64_t milestone, std::int64_t userWords = 0,
                double share = 0, double progress = 0.5) {
    GlobalGoal result;
    result.totalWords = total;
    result.currentMilestone = milestone;
    result.userWords = userWords;
    result.userSharePercent = share;
    result.progress = progress;
    return result;
}

QString textOf(const QWidget& root, const char* name) {
    const QStringList texts = visibleTexts(root, QString::fromLatin1(name));
    return texts.size() == 1 ? texts.front() : QStringLiteral("<%1 labels>").arg(texts.size());
}

// The C library's locale too: the text must not follow it.
class ProcessLocale {
  public:
    explicit ProcessLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        applied_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    bool applied() const { return applied_; }

  private:
    std::string saved_;
    bool applied_ = false;
};

TEST(CommunityTogether, RemainingWordsSaturateAtZero) {
    qtTestApplication();
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    struct Case {
        std::int64_t total;
        std::int64_t milestone;
        const char* remaining;
    };
    const Case cases[] = {
        {9'500, 10'000, "500 words to the next milestone"},
        {10'200, 10'000, "0 words to the next milestone"},
        {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
         "9,223,372,036,854,775,807 words to the next milestone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        TogetherCard card;
        card.setGoal(goal(c.total, c.milestone));
        showScreen(card);
        EXPECT_EQ(textOf(card, "togetherRemaining"), QString::fromUtf8(c.remaining));
    }
}

TEST(CommunityTogether, TheShareHasTwoDecimalsOrFourBelowOneHundredth) {
    qtTestApplication();
    struct Case {
        double share;
        const char* text;
    };
    const Case cases[] = {{0.004, "0.0040%"}, {0.0099, "0.0099%"}, {0.01, "0.01%"},
                          {0.25, "0.25%"},    {12.3456, "12.35%"}, {99.999, "100.00%"}};
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        ProcessLocale process(locale);
        ASSERT_TRUE(process.applied()) << locale << " is installed by the setup script";
        ZoneAndLocale zone("Europe/Berlin", QStringLiteral("de_DE"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + " " + c.text);
            EXPECT_EQ(app::screens::sharePercentText(c.share), c.text);
            TogetherCard card;
            card.setGoal(goal(1'234'567, 2'000'000, 1'234, c.share));
            showScreen(card);
            EXPECT_EQ(textOf(card, "togetherShare"), QStringLiteral("Your share: 1.234 words · ") +
                                                         QString::fromUtf8(c.text) +
                                                         QStringLiteral(" of this goal"));
        }
    }
}

TEST(CommunityTogether, TheShareLineNeedsAWord) {
    qtTestApplication();
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    for (const std::int64_t words : {0, 1}) {
        SCOPED_TRACE(words);
        TogetherCard card;
        card.setGoal(goal(900, 1'000, words, 0.25));
        showScreen(card);
        EXPECT_EQ(visibleTexts(card, QStringLiteral("togetherShare")).size(),
                  static_cast<qsizetype>(words));
    }
}

TEST(CommunityTogether, ABarOfNoNumberOrInfinityIsEmpty) {
    qtTestApplication();
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    struct Case {
        const char* name;
        double progress;
        bool filled;
    };
    const Case cases[] = {
        {"half", 0.5, true},
        {"nan", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinity", std::numeric_limits<double>::infinity(), false},
        {"minusInfinity", -std::numeric_limits<double>::infinity(), false},
        {"negative", -0.3, false},
        {"beyond", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TogetherCard card;
        card.setGoal(goal(900, 1'000, 0, 0, c.progress));
        const QImage picture = grab(card, {600, 200});
        saveArtifact(picture, QStringLiteral("community-together-") + QString::fromLatin1(c.name));
        const auto* bar = card.findChild<app::screens::ProgressLine*>("togetherProgress");
        ASSERT_NE(bar, nullptr);
        // A quarter of the way in, on the bar's middle line.
        const QPoint probe = bar->mapTo(&card, QPoint(bar->width() / 4, bar->height() / 2));
        const bool accent = near(picture.pixelColor(probe), app::design::Theme::accent(), 40);
        EXPECT_EQ(accent, c.filled);
    }
}

TEST(CommunityTogether, WithoutAGoalTheSharingCardFollowsTheHeader) {
    CommunityScriptedHub hub;
    hub.service.answer("GET", "/v1/community/global-goal", HTTPResponse{500, "{}"});
    app::AppState& state = hub.start();
    app::screens::CommunityView view(state);
    showScreen(view);
    hub.settle();

    EXPECT_FALSE(state.globalGoal().has_value());
    EXPECT_FALSE(view.togetherCard()->isVisible());
    const auto* header = view.findChild<QWidget*>(QStringLiteral("communityColumn"))
                             ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)
                             .front();
    EXPECT_EQ(view.sharingCard()->geometry().top(), header->geometry().bottom() + 1 + 20);
    saveLightAndDark(view, QStringLiteral("community-hub-without-goal"));
}

}  // namespace
}  // namespace lexmoor::testing
