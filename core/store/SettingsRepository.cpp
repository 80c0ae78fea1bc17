#include "store/SettingsRepository.h"

#include <string_view>
#include <utility>

#include "model/DateProviding.h"
#include "store/JSONCoding.h"

namespace lexmoor {
namespace {

constexpr std::string_view kLoad = "SELECT json FROM user_settings WHERE id = 1;";
constexpr std::string_view kSave =
    "INSERT INTO user_settings (id, json, updated_at) VALUES (1, ?, ?)\n"
    "ON CONFLICT(id) DO UPDATE SET json=excluded.json, updated_at=excluded.updated_at;";

}  // namespace

SettingsRepository::SettingsRepository(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

UserSettings SettingsRepository::load() const {
    const auto row = database_->queryOne(kLoad);
    if (!row) {
        return UserSettings::defaultSettings();
    }
    const auto text = row->string("json");
    if (!text) {
        return UserSettings::defaultSettings();
    }
    return UserSettings::decodeOrDefault(*text);
}

void SettingsRepository::save(const UserSettings& settings) const {
    // The wall clock on purpose: `updated_at` records when the save really happened.
    database_->execute(kSave, {SQLValue::text(JSONCoding::encodeString(settings)),
                               SQLValue::date(SystemDateProvider().now())});
}

}  // namespace lexmoor
