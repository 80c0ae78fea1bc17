#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/Json.h"
#include "platform/Waiting.h"
#include "service-client/HTTPResponse.h"
#include "store/SQLValue.h"

namespace lexmoor {
class AppContainer;
class MutableDateProvider;
namespace app {
class AppState;
}
namespace fakes {
class FakeUrlOpener;
class RecordingDatabase;
}  // namespace fakes
}  // namespace lexmoor

namespace lexmoor::testing {

struct AppStateHarness;
class StandInService;

// The ground of the community screens: the screens' zone, locale and clock (Wednesday
// 2025-03-12 09:30 in New York, en_US), an application state whose account service speaks
// real libcurl to the stand-in service in this process, and two writers there:
//   - "ann" (Ann Reader), the signed-in writer: signed in through the approval form as her
//     browser would, her own profile loaded into the state;
//   - "bob" (Bob Stone), made by raw requests only, for whatever another writer does.
// Checks read the stand-in's database (serviceText, serviceCount) and its request log
// (standIn().requests()).
//
//   StandInFixture ground;
//   const std::string id = ground.postAsBob("Rain", "<p>Words.</p>");
//   PostReaderView reader(ground.state(), post);
//   ground.settle();   // calls end, their replies reach the screens
//
// Held replies: `auto held = ground.standIn().holdNext("POST", "/v1/me/posts");` then the
// action, `held->waitUntilArrived()`, look at the screen with processEvents() (never settle()
// while a request is held: settle waits for every call), `held->release()`, settle().
// waitUntilArrived() blocks this thread; when the held request is sent only after earlier
// answers reached the screen (a chain of calls), wait with
// `ground.waitUntil([&] { return held->arrived(); })`, which runs the events meanwhile.
class StandInFixture {
  public:
    struct Options {
        std::string timeZone = "America/New_York";
        QString locale = QStringLiteral("en_US");
    };

    struct Writer {
        std::string userID;
        std::string email;
        std::string token;
        std::string username;
        std::string displayName;
    };

    StandInFixture();
    explicit StandInFixture(Options options);
    // Lets held requests go, stops the state, then the stand-in; restores zone and locale.
    ~StandInFixture();
    StandInFixture(const StandInFixture&) = delete;
    StandInFixture& operator=(const StandInFixture&) = delete;

    app::AppState& state() const;
    AppContainer& container() const;
    AppStateHarness& harness() const;
    StandInService& standIn() const;
    // What the state opened in the browser (sign-in page, links).
    fakes::FakeUrlOpener& urlOpener() const;
    MutableDateProvider& clock() const;
    // The recorder over ann's local database.
    fakes::RecordingDatabase& database() const;

    const Writer& ann() const;
    const Writer& bob() const;
    // Another writer at the stand-in, made by raw requests like bob.
    Writer makeWriter(const std::string& email, const std::string& username,
                      const std::string& displayName);

    // One request exactly as given, as `writer` (nullptr: nobody), the body sent as JSON.
    HTTPResponse send(const Writer* writer, const std::string& method, const std::string& target,
                      const std::optional<json::Value>& body = std::nullopt) const;
    // A post of `writer` written by a raw request; its id (empty, with a test failure, when
    // the stand-in refused it).
    std::string postAs(const Writer& writer, const std::string& title, const std::string& html,
                       const std::string& visibility = "public");
    std::string postAsBob(const std::string& title, const std::string& html) {
        return postAs(bob(), title, html);
    }

    // One value of the stand-in's database: the first column of the first row.
    std::optional<std::string> serviceText(const std::string& sql,
                                           const std::vector<SQLValue>& parameters = {}) const;
    std::int64_t serviceCount(const std::string& sql,
                              const std::vector<SQLValue>& parameters = {}) const;

    // Waits for every call in flight, then runs the state's main-thread work and the Qt events
    // (replies through QFuture::then) until nothing is left. Never while a request is held.
    void settle();
    // Runs the Qt events and the state's main-thread work without waiting for calls.
    void processEvents();
    // Runs processEvents() until `condition` holds, for at most `bound` of real time (calls to
    // the stand-in take real time); false when it never did.
    bool waitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds bound = kGenerousTimeout);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace lexmoor::testing
