#include <gtest/gtest.h>
#include <QCoreApplication>

#include "app/QtTestApplication.h"
#include "app/support/NamedLabels.h"
#include "app/support/ScreenFixture.h"
#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "screens/ScreenModel.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

// The smallest screen: its load reads one figure, so loads show in the statement count.
class CountingModel final : public app::screens::ScreenModel {
  public:
    using ScreenModel::ScreenModel;
    std::int64_t netWords = 0;

  protected:
    void load() override {
        const Date now = this->now();
        netWords = state().container().statistics()->dailyStatistics(now).netWords;
    }
};

TEST(ScreenModel, EverythingAskedInOneTurnIsOneLoad) {
    qtTestApplication();
    ScreenFixture ground;
    CountingModel model(ground.state());
    model.setShown(true);
    ASSERT_EQ(model.loadCount(), 1u);

    ground.database().mark();
    ground.state().refresh();
    ground.state().refresh();
    model.requestLoad();
    ground.state().refresh();
    EXPECT_EQ(model.loadCount(), 1u) << "a load waits for the next turn";
    nextTurn();
    EXPECT_EQ(model.loadCount(), 2u);
    nextTurn();
    EXPECT_EQ(model.loadCount(), 2u);
    EXPECT_FALSE(model.isLoadPending());
}

TEST(ScreenModel, AHiddenScreenOnlyMarksItselfStale) {
    qtTestApplication();
    ScreenFixture ground;
    CountingModel model(ground.state());
    model.setShown(true);
    model.setShown(false);
    ASSERT_EQ(model.loadCount(), 1u);

    ground.state().refresh();
    nextTurn();
    EXPECT_EQ(model.loadCount(), 1u);
    EXPECT_TRUE(model.isStale());

    // Shown again in the turn of another ask: one load, at once, and none queued after it.
    model.requestLoad();
    model.setShown(true);
    EXPECT_EQ(model.loadCount(), 2u);
    nextTurn();
    EXPECT_EQ(model.loadCount(), 2u);

    // Shown without anything new: nothing to load.
    model.setShown(false);
    model.setShown(true);
    EXPECT_EQ(model.loadCount(), 2u);
}

TEST(ScreenModel, ARedrawOnAnotherDayLoads) {
    qtTestApplication();
    ScreenFixture ground;
    CountingModel model(ground.state());
    model.setShown(true);
    ASSERT_EQ(model.loadedDay(), std::optional<std::string>("2025-03-12"));

    // Later the same day: the redraw reads the clock only.
    ground.clock().set(ground.local(2025, 3, 12, 23, 59));
    ground.database().mark();
    model.checkDay();
    nextTurn();
    EXPECT_EQ(model.loadCount(), 1u);
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);

    ground.clock().set(ground.local(2025, 3, 13, 0, 1));
    model.checkDay();
    nextTurn();
    EXPECT_EQ(model.loadCount(), 2u);
    EXPECT_EQ(model.loadedDay(), std::optional<std::string>("2025-03-13"));
}

TEST(ScreenModel, TheFirstLoadWaitsForTheFirstShow) {
    qtTestApplication();
    ScreenFixture ground;
    ground.database().mark();
    CountingModel model(ground.state());
    model.requestLoad();
    nextTurn();
    EXPECT_EQ(model.loadCount(), 0u);
    EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
    model.setShown(true);
    EXPECT_EQ(model.loadCount(), 1u);
    EXPECT_GT(ground.database().statementsSinceMark(), 0u);
}

}  // namespace
}  // namespace lexmoor::testing
