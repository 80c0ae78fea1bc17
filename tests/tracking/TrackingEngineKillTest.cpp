// A kill -9 at any moment of the engine's writing leaves a store that the next start puts in
// order: every stored day equals the full rebuild from the stored sessions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "model/DailyAggregateBuilder.h"
#include "store/DailyAggregateRepository.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "store/SessionRepository.h"
#include "support/TemporaryFolder.h"
#include "tracking/TrackingEngineHarness.h"

namespace lexmoor {
namespace {

using testing::EngineHarness;
using testing::kWord;

// Two days before the clocks go forward in Berlin.
const Date kWriterStart = testing::utc(2026, 3, 27, 21, 0);
// Later than any moment the writer reaches before it is killed.
const Date kRestart = testing::utc(2027, 1, 1);
constexpr int kRuns = 50;

CalendarContext berlin() {
    return testing::calendarIn("Europe/Berlin");
}

// Points the harness at the store file, opened and migrated as the application's start does.
void useStoreFile(EngineHarness& harness, const std::string& path) {
    harness.store = std::make_shared<SQLiteDatabase>(path);
    Migrator(*harness.store, Migrations::all()).migrate();
    harness.database = std::make_shared<testing::FailingDatabase>(harness.store);
}

ActiveDocumentInfo draft(std::int64_t words) {
    return ActiveDocumentInfo{
        .displayName = "Draft", .filePath = "/home/writer/Draft.docx", .wordCount = words};
}

// What the writer reports on its pipe as it goes.
constexpr char kSessionBegins = 'b';
constexpr char kSessionEnds = 'e';

// The child's work: manual sessions of some forty minutes every five and a quarter hours of
// virtual time, so that some cross midnight and the change of clocks, each with a few word
// counts. Reports each session's beginning and end on `progress`; never returns.
[[noreturn]] void writeSessionsUntilKilled(const std::string& path, int progress) {
    const auto report = [progress](char mark) {
        if (::write(progress, &mark, 1) != 1) {
            ::_exit(3);
        }
    };
    try {
        EngineHarness harness(kWriterStart, berlin());
        useStoreFile(harness, path);
        harness.frontmost->front = EngineHarness::application(kWord);
        harness.showDocument(kWord, draft(1'000));
        const auto engine = harness.started();
        for (std::int64_t round = 0;; ++round) {
            report(kSessionBegins);
            engine->startManualSession("novel", SessionType::drafting, std::nullopt);
            for (int sample = 1; sample <= 3; ++sample) {
                harness.showDocument(kWord, draft(1'000 + round * 10 + sample * 3));
                harness.tick(0.5);
                harness.tick(3);
            }
            harness.clock->set(harness.clock->now() + 40 * 60);
            harness.tick(3);
            report(kSessionEnds);
            engine->stopSession();
            harness.takeCalls();
            harness.clock->set(harness.clock->now() + 5 * 3'600 + 15 * 60);
        }
    } catch (...) {
        ::_exit(2);
    }
}

// Reads the writer's next report and the time it came.
std::chrono::steady_clock::time_point awaitReport(int progress, char expected) {
    char mark = 0;
    if (::read(progress, &mark, 1) != 1 || mark != expected) {
        throw std::runtime_error("the writer stopped reporting");
    }
    return std::chrono::steady_clock::now();
}

// Kills the child when the test leaves early, so that none outlives it.
class ChildGuard {
  public:
    explicit ChildGuard(pid_t pid) : pid_(pid) {}
    ~ChildGuard() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;

    // Kills the child and returns its wait status.
    int kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        const pid_t reaped = ::waitpid(pid_, &status, 0);
        pid_ = 0;
        return reaped > 0 ? status : -1;
    }

  private:
    pid_t pid_;
};

TEST(TrackingEngineKill, EveryStoredDayEqualsTheFullRebuildAfterTheNextStart) {
    // Migrated once: each run starts from a copy.
    const testing::TemporaryFolder folder;
    const std::string prepared = folder.file("prepared.sqlite");
    {
        EngineHarness setup(kWriterStart, berlin());
        useStoreFile(setup, prepared);
        setup.addApplication(kWord, AdapterType::word);
        setup.addProject("novel");
        setup.changeSettings(
            [](UserSettings& settings) { settings.trackingMode = TrackingMode::manual; });
        setup.store->close();
    }
    int runsWithAnOpenSession = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        std::mt19937 random(static_cast<std::mt19937::result_type>(run) + 1);
        const std::string path = folder.file("run" + std::to_string(run) + ".sqlite");
        std::filesystem::copy_file(prepared, path);

        // Forked with no connection open, before any engine or thread exists in this process;
        // the child runs its engine on the manual queue, on its one thread.
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(progress[0]);
            writeSessionsUntilKilled(path, progress[1]);
        }
        ChildGuard child(pid);
        ::close(progress[1]);
        // The second session's phases, timed as this build runs them once its statements are
        // prepared, set the range of the delay: odd runs kill anywhere in the third session's
        // round, even runs at its end, where the session and its days are written, or early
        // in the fourth.
        std::chrono::microseconds delay{0};
        try {
            using std::chrono::duration_cast;
            using std::chrono::microseconds;
            awaitReport(progress[0], kSessionBegins);
            awaitReport(progress[0], kSessionEnds);
            const auto begun = awaitReport(progress[0], kSessionBegins);
            const auto ending = awaitReport(progress[0], kSessionEnds);
            const auto next = awaitReport(progress[0], kSessionBegins);
            std::int64_t range = duration_cast<microseconds>(next - begun).count() * 5 / 4;
            if (run % 2 == 0) {
                awaitReport(progress[0], kSessionEnds);
                range = duration_cast<microseconds>(next - ending).count() * 6 / 5;
            }
            delay = microseconds(std::uniform_int_distribution<std::int64_t>(0, range)(random));
        } catch (const std::runtime_error& error) {
            FAIL() << error.what();
        }
        std::this_thread::sleep_for(delay);
        const int status = child.kill();
        ::close(progress[0]);  // only now: a write to a closed pipe would end the child first
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended on its own, status " << status;

        EngineHarness restart(kRestart, berlin());
        useStoreFile(restart, path);
        const SessionRepository sessions(restart.store);
        runsWithAnOpenSession += sessions.openSessions().empty() ? 0 : 1;
        restart.started()->stop();

        EXPECT_EQ(restart.store->scalar("PRAGMA integrity_check;"), SQLValue::text("ok"));
        const std::vector<Session> all = sessions.all();
        const DailyAggregateBuilder builder(berlin());
        std::map<std::string, DailyAggregate> full;
        for (const DailyAggregate& day : builder.aggregates(all)) {
            full.emplace(day.dayKey, day);
        }
        std::map<std::string, DailyAggregate> stored;
        for (const DailyAggregate& day : DailyAggregateRepository(restart.store).all()) {
            stored.emplace(day.dayKey, day);
        }
        for (const auto& [key, day] : stored) {
            SCOPED_TRACE(key);
            const auto found = full.find(key);
            // A day no session shows activity on any more may stay, empty.
            EXPECT_EQ(day, found != full.end() ? found->second : builder.aggregate({}, day.date));
        }
        for (const auto& [key, day] : full) {
            EXPECT_TRUE(stored.contains(key)) << key;
        }
    }
    // Some kills landed inside a session, so recovery had its part.
    EXPECT_GT(runsWithAnOpenSession, 0);
}

}  // namespace
}  // namespace lexmoor
