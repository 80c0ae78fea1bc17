// A write a screen sends itself is on its way, for a quit to wait on, from the ask until its
// answer came back, whatever became of the screen meanwhile.

#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/support/StandInFixture.h"
#include "shell/AppState.h"
#include "shell/ServiceCall.h"
#include "store/SQLValue.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::AppState;
using app::ServiceReply;
using Write = AppState::OutgoingWrite;

auto like(std::string id) {
    return [id = std::move(id)](AccountService& service, std::stop_token stop) {
        return service.likePost(id, stop);
    };
}

TEST(ServiceCallWrite, CountedUntilItsAnswerWhateverBecameOfTheAsker) {
    enum class Meanwhile { nothing, askerClosed, scopeChanged };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool fails;
    } cases[] = {
        {"the asker still open", Meanwhile::nothing, false},
        {"the asker still open, refused", Meanwhile::nothing, true},
        {"the asker closed", Meanwhile::askerClosed, false},
        {"the asker closed, refused", Meanwhile::askerClosed, true},
        {"another account signed in", Meanwhile::scopeChanged, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInFixture ground;
        AppState& state = ground.state();
        const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
        const std::string path = "/v1/posts/" + id + "/like";
        if (c.fails) {
            ground.standIn().failNext("POST", path, 500, "server_error", "Likes are off.");
        }
        std::vector<std::string> failures;
        QObject::connect(&state, &AppState::writeFailed, [&](Write kind, const QString& failure) {
            EXPECT_EQ(kind, Write::other);
            failures.push_back(failure.toStdString());
        });
        const auto held = ground.standIn().holdNext("POST", path);
        auto asker = std::make_unique<QObject>();
        bool replied = false;
        app::callServiceWrite(state, asker.get(), Write::other, "Couldn't update the like.",
                              like(id), [&](ServiceReply<AccountService::LikeState>) {
                                  replied = true;
                                  // What the reply says is said before the quit looks again.
                                  EXPECT_TRUE(state.hasWritesOnTheirWay());
                              });
        EXPECT_EQ(state.writesOnTheirWay(), std::vector<Write>{Write::other});
        ASSERT_TRUE(held->waitUntilArrived());

        if (c.meanwhile == Meanwhile::askerClosed) {
            asker.reset();
        } else if (c.meanwhile == Meanwhile::scopeChanged) {
            const std::uint64_t epoch = state.scopeEpoch();
            state.signOutAccount();
            ASSERT_TRUE(ground.waitUntil([&] { return state.scopeEpoch() != epoch; }));
        }
        ground.processEvents();
        EXPECT_TRUE(state.hasWritesOnTheirWay()) << "ended before its answer";

        held->release();
        ASSERT_TRUE(ground.waitUntil([&] { return !state.hasWritesOnTheirWay(); }))
            << "still on its way after its answer came";
        EXPECT_EQ(replied, c.meanwhile == Meanwhile::nothing);
        EXPECT_EQ(failures, c.fails ? std::vector<std::string>{"Likes are off."}
                                    : std::vector<std::string>{});
        EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM post_likes WHERE post_id = ?;",
                                      {SQLValue::text(id)}),
                  c.fails ? 0 : 1);
    }
}

// A state shut down takes in no answer any more: what was on its way stops counting, and a
// write asked after it is never counted nor answered.
TEST(ServiceCallWrite, NothingStaysOnItsWayOnceTheStateShutDown) {
    StandInFixture ground;
    AppState& state = ground.state();
    const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
    const auto held = ground.standIn().holdNext("POST", "/v1/posts/" + id + "/like");
    QObject asker;
    app::callServiceWrite(state, &asker, Write::other, "Couldn't update the like.", like(id),
                          [](ServiceReply<AccountService::LikeState>) {});
    ASSERT_TRUE(held->waitUntilArrived());

    state.shutdown();
    EXPECT_FALSE(state.hasWritesOnTheirWay());
    bool lateReplied = false;
    app::callServiceWrite(state, &asker, Write::other, "Couldn't update the like.", like(id),
                          [&](ServiceReply<AccountService::LikeState>) { lateReplied = true; });
    EXPECT_FALSE(state.hasWritesOnTheirWay());
    held->release();
    ground.settle();
    EXPECT_FALSE(state.hasWritesOnTheirWay());
    EXPECT_FALSE(lateReplied);
}

}  // namespace
}  // namespace lexmoor::testing
