#pragma once

#include <memory>

#include "model/DateProviding.h"
#include "model/UserSettings.h"
#include "store/Database.h"

namespace lexmoor {

// The one preferences record, kept as JSON text in the single row of `user_settings`.
// Database failures pass through unchanged.
class SettingsRepository {
  public:
    // Saves stamp `updated_at` with the clock's time.
    SettingsRepository(std::shared_ptr<Database> database,
                       std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit SettingsRepository(std::shared_ptr<Database> database);

    // Never absent: a missing row, a null column or text that does not read as a whole record
    // gives the default record (a failed decode is logged by key). The stored row is left as
    // it is until the next save replaces it.
    UserSettings load() const;
    // Creates the row on the first save, replaces its JSON and time on every later one.
    void save(const UserSettings& settings) const;

  private:
    // Set at construction, never changed; the database serialises its own use.
    std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
