#include "store/PreferencesStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "model/Log.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

class PreferencesStoreTest : public ::testing::Test {
  protected:
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator()));
    }

    TemporaryFolder scratch_;
    fs::path file_ = scratch_ / "config/Quorvane/preferences.json";
};

TEST_F(PreferencesStoreTest, ValuesRoundTripThroughTheFile) {
    const Date shown(1700000000.123456789);
    {
        auto store = PreferencesStore::shared(file_);
        EXPECT_TRUE(store->set("name", std::string("Draft")));
        EXPECT_TRUE(store->set("ratio", 0.1));
        EXPECT_TRUE(store->set("shown", shown));
        EXPECT_TRUE(store->set("enabled", true));
        EXPECT_TRUE(store->setValue("list", json::Value::array({1, "two"})));
        EXPECT_TRUE(store->set("gone", std::string("soon")));
        EXPECT_TRUE(store->removeValue("gone"));
    }
    // Every handle is gone, so this one reads the file afresh.
    auto store = PreferencesStore::shared(file_);
    EXPECT_EQ(store->string("name"), "Draft");
    EXPECT_EQ(store->doubleValue("ratio"), 0.1);
    EXPECT_EQ(store->date("shown"), shown);
    EXPECT_EQ(store->boolValue("enabled"), true);
    EXPECT_EQ(store->value("list"), json::Value::array({1, "two"}));
    EXPECT_EQ(store->value("gone"), std::nullopt);
    // A value of another type reads as absent through a typed accessor.
    EXPECT_EQ(store->string("ratio"), std::nullopt);
    EXPECT_TRUE(json::parse(readFile(file_)).is_object());
    EXPECT_EQ(filesInFolder(), 1U);
}

TEST_F(PreferencesStoreTest, OneInstancePerFile) {
    auto store = PreferencesStore::shared(file_);
    EXPECT_EQ(PreferencesStore::shared(file_.parent_path() / "../Quorvane/preferences.json"),
              store);
    EXPECT_NE(PreferencesStore::shared(scratch_ / "other.json"), store);
}

// Arrays `levels` deep, built without recursion.
json::Value nestedArrays(std::size_t levels) {
    json::Value value = json::Value::array();
    json::Value* innermost = &value;
    for (std::size_t level = 1; level < levels; ++level) {
        innermost = &innermost->emplace_back(json::Value::array());
    }
    return value;
}

TEST_F(PreferencesStoreTest, ValuesTheFileCannotHoldAreRefused) {
    auto store = PreferencesStore::shared(file_);
    EXPECT_THROW(store->set("x", std::numeric_limits<double>::quiet_NaN()), LexmoorError);
    EXPECT_THROW(
        store->setValue("x", json::Value::array({std::numeric_limits<double>::infinity()})),
        LexmoorError);
    // Under the file's own object the file would nest past what reading takes.
    EXPECT_THROW(store->setValue("x", nestedArrays(json::kMaximumNesting)), LexmoorError);
    EXPECT_THROW(store->setValue("x", nestedArrays(100000)), LexmoorError);
    EXPECT_EQ(store->value("x"), std::nullopt);
    EXPECT_FALSE(fs::exists(file_));

    // The deepest value it takes reads back.
    ASSERT_TRUE(store->setValue("x", nestedArrays(json::kMaximumNesting - 1)));
    store.reset();
    auto reread = PreferencesStore::shared(file_);
    EXPECT_EQ(reread->setAsideFile(), std::nullopt);
    EXPECT_EQ(reread->value("x"), nestedArrays(json::kMaximumNesting - 1));
}

TEST_F(PreferencesStoreTest, OnlyMissingOrEmptyFilesReadAsEmpty) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;
        bool setAside;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"empty", "", false},
        {"blank", " \n", false},
        {"malformed", "{\"a\": 1", true},
        {"not an object", "[1, 2]", true},
        {"trailing garbage", "{} x", true},
        {"nested past the limit", "{\"b\": " + std::string(256, '[') + std::string(256, ']') + "}",
         true},
        {"nested 100000 deep",
         "{\"b\": " + std::string(100000, '[') + std::string(100000, ']') + "}", true},
        {"NUL before more text", "{\"b\": 1}\0{\"c\": 2}"s, true},
        {"number rounded into a whole one", "{\"b\": 1e-400}", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder scratch;
        const fs::path file = scratch / "preferences.json";
        if (c.contents) {
            writeFile(file, *c.contents);
        }
        auto store = PreferencesStore::shared(file);
        EXPECT_EQ(store->value("a"), std::nullopt);
        if (c.setAside) {
            ASSERT_EQ(store->setAsideFile(), scratch / "preferences.json.corrupt-1");
            EXPECT_EQ(readFile(*store->setAsideFile()), *c.contents);
            EXPECT_FALSE(fs::exists(file));
        } else {
            EXPECT_EQ(store->setAsideFile(), std::nullopt);
        }
        EXPECT_TRUE(store->set("a", 2.0));
        EXPECT_EQ(json::parse(readFile(file)), json::parse(R"({"a": 2.0})"));
    }
}

struct CapturingSink : LogSink {
    void write(const LogRecord& record) override {
        std::lock_guard lock(mutex);
        records.emplace_back(std::string(record.category), std::string(record.message));
    }
    std::mutex mutex;
    // Guarded by mutex.
    std::vector<std::pair<std::string, std::string>> records;
};

TEST_F(PreferencesStoreTest, EachUnreadableFileIsKeptUnderItsOwnNameAndLogged) {
    auto sink = std::make_shared<CapturingSink>();
    auto previous = Log::setSink(sink);
    writeFile(file_.native() + ".corrupt-1", "older");
    writeFile(file_, "{\"secret\": ");
    auto store = PreferencesStore::shared(file_);
    Log::setSink(previous);

    EXPECT_EQ(store->setAsideFile(), file_.native() + ".corrupt-2");
    EXPECT_EQ(readFile(file_.native() + ".corrupt-1"), "older");
    EXPECT_EQ(readFile(file_.native() + ".corrupt-2"), "{\"secret\": ");
    ASSERT_EQ(sink->records.size(), 1U);
    EXPECT_EQ(sink->records[0].first, "app");
    EXPECT_EQ(sink->records[0].second.find("secret"), std::string::npos);
    EXPECT_EQ(sink->records[0].second.find(scratch_.path().native()), std::string::npos);
}

TEST_F(PreferencesStoreTest, FailedWriteKeepsTheOldFile) {
    auto store = PreferencesStore::shared(file_);
    ASSERT_TRUE(store->set("key", std::string("old")));
    const std::string before = readFile(file_);

    store->setBeforeReplaceHookForTesting(
        [](const fs::path&) { throw std::runtime_error("disk full"); });
    EXPECT_FALSE(store->set("key", std::string("new")));
    EXPECT_EQ(readFile(file_), before);
    EXPECT_EQ(filesInFolder(), 1U);  // the temporary file is gone

    // The change stays in memory and goes out with the next successful write.
    store->setBeforeReplaceHookForTesting(nullptr);
    EXPECT_TRUE(store->set("other", 1.0));
    EXPECT_EQ(json::parse(readFile(file_))["key"], "new");
}

// The child is forked at the statement, so it writes to the same file as this process.
using PreferencesStoreDeathTest = PreferencesStoreTest;

TEST_F(PreferencesStoreDeathTest, KilledBetweenWriteAndRenameKeepsTheOldFile) {
    auto store = PreferencesStore::shared(file_);
    ASSERT_TRUE(store->set("key", std::string("old")));
    const std::string before = readFile(file_);

    EXPECT_EXIT(
        {
            auto child = PreferencesStore::shared(file_);
            child->setBeforeReplaceHookForTesting([](const fs::path& temporary) {
                // The new contents are fully on disk, only the rename is missing.
                if (json::parse(readFile(temporary))["key"] == "new") {
                    ::kill(::getpid(), SIGKILL);
                }
            });
            child->set("key", std::string("new"));
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(readFile(file_), before);
    EXPECT_EQ(PreferencesStore::shared(file_)->string("key"), "old");

    // The dead writer's temporary goes with the next write.
    EXPECT_EQ(filesInFolder(), 2U);
    EXPECT_TRUE(store->set("key", std::string("newer")));
    EXPECT_EQ(filesInFolder(), 1U);
}

TEST_F(PreferencesStoreTest, OpeningRemovesTemporariesOfKilledWrites) {
    writeFile(file_, "{\"key\": \"kept\"}");
    writeFile(file_.native() + ".tmp-a1B2c3", "{\"key\": \"half");
    writeFile(file_.native() + ".corrupt-1", "older");
    auto store = PreferencesStore::shared(file_);
    EXPECT_EQ(store->string("key"), "kept");
    EXPECT_FALSE(fs::exists(file_.native() + ".tmp-a1B2c3"));
    EXPECT_TRUE(fs::exists(file_.native() + ".corrupt-1"));
}

TEST(ConcurrencyPreferencesStore, TwoThreadsWritingDifferentKeysBothPersist) {
    TemporaryFolder scratch;
    const fs::path file = scratch / "preferences.json";
    constexpr int kWrites = 25;
    auto writer = [&file](const std::string& prefix) {
        // Each thread finds the store on its own, as unrelated components would.
        auto store = PreferencesStore::shared(file);
        for (int i = 0; i < kWrites; ++i) {
            EXPECT_TRUE(store->set(prefix + std::to_string(i), static_cast<double>(i)));
        }
    };
    std::thread first(writer, "first.");
    std::thread second(writer, "second.");
    first.join();
    second.join();

    const json::Value stored = json::parse(readFile(file));
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(stored.value("first." + std::to_string(i), -1.0), i);
        EXPECT_EQ(stored.value("second." + std::to_string(i), -1.0), i);
    }
}

}  // namespace
}  // namespace lexmoor
