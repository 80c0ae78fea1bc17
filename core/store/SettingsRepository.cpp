#include "store/SettingsRepository.h"

#include <string_view>
#include <utility>

#include "model/DateProviding.h"
#include "store/JSONCoding.h"
#include "store/RepositorySupport.h"

namespace lexmoor {
namespace {

constexpr std::string_view kLoad = "SELECT json FROM user_settings WHERE id = 1;";
constexpr std::string_view kSave =
    "INSERT INTO user_settings (id, json, updated_at) VALUES (1, ?, ?)\n"
    "ON CONFLICT(id) DO UPDATE SET json=excluded.json, updated_at=excluded.updated_at;";

}  // namespace

SettingsRepository::SettingsRepository(std::shared_ptr<Database> database,
                                       std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

SettingsRepository::SettingsRepository(std::shared_ptr<Database> database)
    : SettingsRepository(std::move(database), repository::systemClock()) {}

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
    database_->execute(
        kSave, {SQLValue::text(JSONCoding::encodeString(settings)), SQLValue::date(clock_->now())});
}

}  // namespace lexmoor
