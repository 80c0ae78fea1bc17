#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/ScriptedScriptRunner.h"
#include "model/NumberText.h"
#include "tracking/scripting/AppleScriptExecutor.h"
#include "tracking/scripting/AppleScriptThread.h"

namespace lexmoor {
namespace {

using fakes::CapturingLogSink;
using fakes::ScriptedScriptRunner;

// Installs a denial callback for one test and removes it afterwards.
class ScopedDenialCallback {
  public:
    explicit ScopedDenialCallback(AppleScriptExecutor::Callback callback) {
        AppleScriptExecutor::setOnPermissionDenied(std::move(callback));
    }
    ~ScopedDenialCallback() { AppleScriptExecutor::setOnPermissionDenied(nullptr); }
};

class ScriptExecutorTest : public ::testing::Test {
  protected:
    std::shared_ptr<ScriptedScriptRunner> runner = std::make_shared<ScriptedScriptRunner>();
    AppleScriptExecutor executor{runner};
    CapturingLogSink::Scope logs;
};

TEST(AppleScriptExecutorLabel, FirstTellApplicationLineInAnyCase) {
    const struct {
        std::string script;
        std::string label;
    } cases[] = {
        {"tell application \"Microsoft Word\"\n    get version\nend tell",
         "tell application \"Microsoft Word\""},
        {"\n\n\t  TELL Application \"Pages\" to get version  \t\nend tell",
         "TELL Application \"Pages\" to get version"},
        {"return 1", "(unknown target)"},
        {"", "(unknown target)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(AppleScriptExecutor::targetLabel(c.script), c.label);
    }
}

TEST_F(ScriptExecutorTest, RunsOnTheScriptThreadAndAnswersItsText) {
    runner->answer("tell application \"Pages\"\nsecret", ScriptRunResult::answered("Chapter|||/a"));
    EXPECT_EQ(executor.execute("tell application \"Pages\"\nsecret"), "Chapter|||/a");
    EXPECT_EQ(executor.execute("no answer"), std::nullopt);

    const auto runs = runner->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0].thread, std::this_thread::get_id());
    EXPECT_EQ(runs[0].thread, runs[1].thread);
    // The result names a document: only its length reaches the log.
    const auto entries = logs.sink().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].category, "integrations");
    EXPECT_EQ(entries[0].level, LogLevel::debug);
    EXPECT_TRUE(entries[0].message.starts_with("AppleScript ok tell application \"Pages\" "));
    EXPECT_TRUE(entries[0].message.ends_with("ms result=length 12"));
    EXPECT_TRUE(entries[1].message.ends_with("ms result=nil"));
}

TEST_F(ScriptExecutorTest, DenialThrowsAndCallsTheCallbackOnceOnTheScriptThread) {
    std::vector<std::thread::id> calls;
    ScopedDenialCallback denial([&calls] { calls.push_back(std::this_thread::get_id()); });
    runner->answer("denied", ScriptRunResult::failed({.number = -1743, .appName = "Word"}));

    try {
        executor.execute("denied");
        FAIL() << "expected permissionDenied";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error, ScriptError::permissionDenied());
        EXPECT_STREQ(error.what(), "permissionDenied");
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], runner->runs().at(0).thread);

    const AppleScriptOutcome outcome = executor.probe("denied");
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.failureValue(), (AppleScriptFailure{.code = -1743, .appName = "Word"}));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(logs.sink().entries().back().message, "AppleScript denied (-1743) (unknown target)");
}

TEST_F(ScriptExecutorTest, DenialWithoutCallbackOnlyThrows) {
    runner->answer("denied", ScriptRunResult::failed({.number = -1743}));
    EXPECT_THROW(executor.execute("denied"), ScriptError);
}

TEST_F(ScriptExecutorTest, FailuresBecomeExecutionFailedWithTheirCode) {
    runner->answer("no number",
                   ScriptRunResult::failed({.brief = "SECRET-TITLE", .message = "SECRET-PATH"}));
    runner->answer("numbered", ScriptRunResult::failed({.number = -600}));
    runner->answer("broken", ScriptRunResult::notCompiled());

    const struct {
        std::string script;
        AppleScriptFailure failure;
    } cases[] = {
        {"no number", {.code = -1, .brief = "SECRET-TITLE", .message = "SECRET-PATH"}},
        {"numbered", {.code = -600}},
        {"broken", {.code = -1, .brief = "compile failed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            executor.execute(c.script);
            ADD_FAILURE() << "expected executionFailed";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error, ScriptError::executionFailed(c.failure.code));
        }
        const AppleScriptOutcome outcome = executor.probe(c.script);
        ASSERT_FALSE(outcome.isSuccess());
        EXPECT_EQ(outcome.failureValue(), c.failure);
    }
    EXPECT_STREQ(ScriptError::executionFailed(-1).what(), "executionFailed(-1)");
    // The brief and the message can quote a document: the log keeps the code only.
    for (const auto& entry : logs.sink().entries()) {
        EXPECT_EQ(entry.message.find("SECRET"), std::string::npos) << entry.message;
    }
    EXPECT_EQ(logs.sink().entries().back().message,
              "AppleScript could not compile (unknown target)");
}

TEST(AppleScriptFailureJson, AbsentTextsAreLeftOut) {
    EXPECT_EQ(json::encodeText(AppleScriptFailure{.code = -1743}), R"({"code":-1743})");
    const AppleScriptFailure full{.code = -1, .appName = "Pages", .brief = "b", .message = "m"};
    EXPECT_EQ(json::decodeText<AppleScriptFailure>(json::encodeText(full)), full);
    EXPECT_EQ(json::decodeText<AppleScriptFailure>(R"({"code":5})"), AppleScriptFailure{.code = 5});
    EXPECT_THROW(json::decodeText<AppleScriptFailure>(R"({"brief":"x"})"), LexmoorError);
    EXPECT_THROW(json::decodeText<AppleScriptFailure>(R"({"code":1.5})"), LexmoorError);
}

TEST(AppleScriptThread, NestedRunReturnsAtOnceAndExceptionsReachTheCaller) {
    AppleScriptThread thread;
    EXPECT_FALSE(thread.isCurrent());
    const int value = thread.run([&thread] {
        EXPECT_TRUE(thread.isCurrent());
        return thread.run([] { return 41; }) + 1;
    });
    EXPECT_EQ(value, 42);
    EXPECT_THROW(thread.run([]() -> int { throw std::runtime_error("inside"); }),
                 std::runtime_error);
    // The thread still serves work after an exception.
    EXPECT_EQ(thread.run([] { return std::string("after"); }), "after");
}

TEST(AppleScriptThread, NamedAndJoinedWithItsQueuedWork) {
    std::atomic<int> done{0};
    {
        AppleScriptThread thread;
        char name[16] = {};
        thread.run([&name] { pthread_getname_np(pthread_self(), name, sizeof name); });
        EXPECT_STREQ(name, "qv-applescript");
        thread.run([&done] { ++done; });
    }
    EXPECT_EQ(done.load(), 1);
}

TEST(LinuxScriptRunner, ReportsItselfUnavailable) {
    const auto runner = makeDefaultScriptRunner();
    EXPECT_FALSE(runner->isAvailable());
    AppleScriptExecutor executor(runner);
    const AppleScriptOutcome outcome = executor.probe("tell application \"Microsoft Word\"");
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(outcome.failureValue(), (AppleScriptFailure{.code = -1, .brief = "unavailable"}));
}

// Eight callers at once: every script runs on the one script thread, one after another.
TEST(ConcurrencyScriptRunner, EightCallersNeverOverlapInTheRunner) {
    const auto runner = std::make_shared<ScriptedScriptRunner>();
    AppleScriptThread thread;
    constexpr int kThreads = 8;
    constexpr int kRunsEach = 50;
    std::atomic<int> denials{0};
    ScopedDenialCallback denial([&denials] { ++denials; });
    runner->answer("deny", ScriptRunResult::failed({.number = -1743}));
    for (int i = 0; i < kThreads; ++i) {
        runner->answer("script " + text::fromInteger(i),
                       ScriptRunResult::answered(text::fromInteger(i)));
    }

    std::vector<std::thread> callers;
    std::atomic<int> wrong{0};
    for (int i = 0; i < kThreads; ++i) {
        callers.emplace_back([&, i] {
            AppleScriptExecutor executor(runner, thread);
            for (int k = 0; k < kRunsEach; ++k) {
                if (executor.execute("script " + text::fromInteger(i)) != text::fromInteger(i)) {
                    ++wrong;
                }
                if (k % 10 == 0) {
                    EXPECT_THROW(executor.execute("deny"), ScriptError);
                }
            }
        });
    }
    for (auto& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(runner->overlapped());
    const auto runs = runner->runs();
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(kThreads * (kRunsEach + kRunsEach / 10)));
    for (const auto& run : runs) {
        EXPECT_EQ(run.thread, runs.front().thread);
    }
    EXPECT_EQ(denials.load(), kThreads * kRunsEach / 10);
}

}  // namespace
}  // namespace lexmoor
