#include "store/SettingsRepository.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fakes/CapturingLogSink.h"
#include "model/DateProviding.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

class SettingsRepositoryTest : public RepositoryFixture<SettingsRepository> {
  protected:
    std::int64_t rowCount() {
        return database->scalar("SELECT COUNT(*) FROM user_settings;")->intValue().value_or(-1);
    }
    // The stored bytes exactly: reading text replaces invalid UTF-8, a blob cast does not.
    std::optional<SQLValue::Bytes> storedJSON() {
        return database->scalar("SELECT CAST(json AS BLOB) FROM user_settings WHERE id = 1;")
            .value_or(SQLValue::null())
            .dataValue();
    }
};

TEST_F(SettingsRepositoryTest, MissingRowGivesDefaultsWithoutCreatingIt) {
    EXPECT_EQ(repository.load(), UserSettings::defaultSettings());
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(SettingsRepositoryTest, SaveKeepsOneRowWithTheLatestRecord) {
    UserSettings first = UserSettings::defaultSettings();
    first.communityDisplayName = "Pen \"Name\" 100%";
    first.inactivityTimeout = InactivityTimeout::tenMinutes;
    repository.save(first);
    EXPECT_EQ(repository.load(), first);

    UserSettings second = first;
    second.onboardingCompleted = true;
    second.currentProjectID = "PROJECT-1";
    const Date before = clock->now();
    repository.save(second);

    EXPECT_EQ(repository.load(), second);
    EXPECT_EQ(rowCount(), 1);
    const auto row = database->queryOne("SELECT id, updated_at FROM user_settings;");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int_("id"), 1);
    EXPECT_GE(row->date("updated_at"), before);
}

TEST_F(SettingsRepositoryTest, UnreadableRowGivesDefaultsAndStaysUntilSaved) {
    const struct {
        const char* name;
        SQLValue json;
        bool logged;
    } cases[] = {
        {"null", SQLValue::text("null"), true},
        {"empty text", SQLValue::text(""), true},
        {"another shape", SQLValue::text("[1,2]"), true},
        {"malformed", SQLValue::text("{\"trackingMode\":"), true},
        {"unknown tracking mode", SQLValue::text("{\"trackingMode\":\"always\"}"), true},
        {"not UTF-8", SQLValue::text("{\"communityDisplayName\":\"\xff\"}"), true},
        // Bytes are not text: nothing to decode, so nothing to report by key.
        {"blob", SQLValue::blob({'{', '}'}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->execute("DELETE FROM user_settings;");
        database->execute("INSERT INTO user_settings (id, json, updated_at) VALUES (1, ?, 5);",
                          {c.json});
        fakes::CapturingLogSink::Scope log;

        EXPECT_EQ(repository.load(), UserSettings::defaultSettings());
        EXPECT_EQ(storedJSON(), c.json.dataValue());
        const auto entries = log.sink().entries();
        ASSERT_EQ(entries.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_EQ(entries[0].category, "database");
        }
    }

    UserSettings saved = UserSettings::defaultSettings();
    saved.launchAtLogin = true;
    repository.save(saved);
    EXPECT_EQ(repository.load(), saved);
    EXPECT_EQ(rowCount(), 1);
}

}  // namespace
}  // namespace lexmoor
