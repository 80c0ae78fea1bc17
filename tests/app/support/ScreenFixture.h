#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/support/ScreenGround.h"
#include "model/Date.h"
#include "model/FrontmostApplicationInfo.h"

class QWidget;

namespace lexmoor {
class AppContainer;
class MutableDateProvider;
namespace app {
class AppState;
}
namespace fakes {
class ManualSerialQueue;
class RecordingDatabase;
class RecordingExecutor;
}  // namespace fakes
}  // namespace lexmoor

namespace lexmoor::testing {

struct AppStateHarness;

// The ground every screen test stands on: the zone and the locale set first, a signed-in
// application state over a file database full of generated history (ScreenGround), the clock
// at Wednesday 2025-03-12 09:30 local with a session open since 09:10, the engine on virtual
// time, and the account's database seen through a statement recorder.
//
// The history is generated once per zone and build of the test executable, kept in the build
// tree (test-artifacts/screen-ground) for the next test processes, and copied for each fixture,
// so tests may write freely. Everything runs on the test's thread: settle() runs the
// engine's queue and the main-thread callbacks until nothing is left.
//
//   ScreenFixture ground;                       // New York, en_US
//   ScreenFixture berlin({.timeZone = "Europe/Berlin", .locale = "de_DE"});
//   ground.database().mark();
//   SomeScreen screen(ground.state());
//   EXPECT_EQ(ground.database().statementsSinceMark(), 0u);
class ScreenFixture {
  public:
    struct Options {
        std::string timeZone = "America/New_York";
        QString locale = QStringLiteral("en_US");
    };

    ScreenFixture();
    explicit ScreenFixture(Options options);
    // Stops the state, then restores the zone and locale found at construction.
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    app::AppState& state() const;
    AppContainer& container() const;
    // The recorder over the signed-in account's file database.
    fakes::RecordingDatabase& database() const;
    MutableDateProvider& clock() const;
    // The engine's queue; its advance() moves the clock.
    fakes::ManualSerialQueue& queue() const;
    fakes::RecordingExecutor& mainExecutor() const;
    const ScreenGround& ground() const;
    // The fakes around the state (scheduler, dashboard host, hotkey, permissions).
    AppStateHarness& harness() const;
    const Options& options() const;
    // The temporary home of this fixture (its data and configuration folders are inside).
    const std::filesystem::path& home() const;

    // Runs queued engine work, finished requests and main-thread callbacks until none is left.
    void settle();
    // Moves virtual time (and the clock) forward, then settles.
    void advance(double seconds);
    // Brings the application with this stored id (none: an unknown one) to the front, then
    // settles.
    void bringToFront(const std::optional<std::string>& bundleIdentifier);
    // Brings a window as the monitor reports it (a former id too) to the front, then settles.
    void bringToFront(const FrontmostApplicationInfo& window);

    // A local wall-clock time in the fixture's zone.
    Date local(int year, int month, int day, int hour = 0, int minute = 0) const;

    // Today's moment: Wednesday 2025-03-12 09:30 in the fixture's zone.
    static constexpr int kYear = 2025, kMonth = 3, kDay = 12, kHour = 9, kMinute = 30;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace lexmoor::testing
