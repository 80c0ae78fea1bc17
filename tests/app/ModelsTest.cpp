#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <thread>
#include <vector>

#include "app/QtTestApplication.h"
#include "shell/FlameModel.h"
#include "shell/QtMainThreadExecutor.h"
#include "shell/SprintModel.h"
#include "shell/TrackingModel.h"

namespace lexmoor::app {
namespace {

// Every assignment signals, equal values too, and only the model's own observers.
TEST(LiveModels, SignalEveryAssignmentEqualValuesToo) {
    TrackingModel tracking;
    SprintModel sprint;
    FlameModel flame;
    int trackingSignals = 0;
    int sprintSignals = 0;
    int flameSignals = 0;
    QObject::connect(&tracking, &TrackingModel::snapshotChanged, [&] { ++trackingSignals; });
    QObject::connect(&sprint, &SprintModel::snapshotChanged, [&] { ++sprintSignals; });
    QObject::connect(&flame, &FlameModel::stateChanged, [&] { ++flameSignals; });

    EXPECT_EQ(tracking.snapshot().state, SessionState::idle);
    EXPECT_FALSE(sprint.snapshot().isActive);
    EXPECT_EQ(flame.state(), FlameState::idle);

    tracking.setSnapshot(TrackingSnapshot::idle());
    tracking.setSnapshot(TrackingSnapshot::idle());
    TrackingSnapshot writing = TrackingSnapshot::idle();
    writing.todayNetWords = 42;
    tracking.setSnapshot(writing);
    EXPECT_EQ(trackingSignals, 3);
    EXPECT_EQ(tracking.snapshot().todayNetWords, 42);
    EXPECT_EQ(sprintSignals, 0);

    sprint.setSnapshot(SprintSnapshot::idle());
    flame.setState(FlameState::idle);
    flame.setState(FlameState::idle);
    EXPECT_EQ(sprintSignals, 1);
    EXPECT_EQ(flameSignals, 2);
    EXPECT_EQ(trackingSignals, 3);
}

// Posts from other threads run on the loop's thread, in the order posted, and never after the
// context object is gone.
TEST(QtMainThreadExecutor, RunsPostsOnTheLoopInOrderAndDropsThemWithItsContext) {
    QCoreApplication& application = testing::qtTestApplication();
    auto context = std::make_unique<QObject>();
    QtMainThreadExecutor executor(context.get());
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<bool> offThread{false};
    std::thread poster([&] {
        for (int index = 0; index < 5; ++index) {
            executor.post([&order, &offThread, mainThread, index] {
                if (std::this_thread::get_id() != mainThread) {
                    offThread = true;
                }
                order.push_back(index);
            });
        }
    });
    poster.join();
    EXPECT_TRUE(order.empty()) << "posted work ran inside post()";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(offThread);

    executor.post([&order] { order.push_back(99); });
    context.reset();
    QCoreApplication::sendPostedEvents();
    executor.post([&order] { order.push_back(100); });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order.size(), 5u);
    (void)application;
}

}  // namespace
}  // namespace lexmoor::app
