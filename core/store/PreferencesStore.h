#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "model/Json.h"

namespace lexmoor {

// The preference keys of the whole system, kept as one JSON object in one file and written
// atomically on every change. There is one instance per file in the process (`shared`), so
// writers of different keys never drop each other's values. Values are held in memory; the
// file is read once, when the instance is made.
//
// A file that cannot be read is never overwritten: it is renamed beside itself
// ("preferences.json.corrupt-1", ...), logged and reported by `setAsideFile`, and the store
// starts empty. Only a missing or empty file reads as empty. Temporaries of writes killed
// before their rename are removed when the file is opened and at every write.
class PreferencesStore {
  public:
    // The one instance for this file (made on first use; the path is made absolute first).
    static std::shared_ptr<PreferencesStore> shared(const std::filesystem::path& file);
    // The instance for the user's preferences file (AppPaths::shared().preferencesFile()).
    static std::shared_ptr<PreferencesStore> standard();

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    // Where an unreadable file found at load was kept, if one was.
    std::optional<std::filesystem::path> setAsideFile() const;

    std::optional<json::Value> value(std::string_view key) const;
    // Each change is written to disk before it returns. False when the file could not be
    // written (logged); the value is still kept in memory and goes out with the next write.
    // A value holding a non-finite number, or nested so deep that the file would not read
    // back (json::kMaximumNesting), throws invalidData and changes nothing.
    bool setValue(std::string_view key, json::Value value);
    bool removeValue(std::string_view key);

    // Typed access through the strict JSON layer (dates as seconds since 1970). A value of
    // another type reads as absent; `set` throws invalidData for a value JSON cannot hold.
    template <class T>
    std::optional<T> get(std::string_view key) const {
        auto stored = value(key);
        if (!stored) {
            return std::nullopt;
        }
        try {
            return json::decode<T>(*stored, json::kStoreOptions);
        } catch (const LexmoorError&) {
            return std::nullopt;
        }
    }
    template <class T>
    bool set(std::string_view key, const T& newValue) {
        return setValue(key, json::encode(newValue, json::kStoreOptions));
    }

    std::optional<std::string> string(std::string_view key) const { return get<std::string>(key); }
    std::optional<double> doubleValue(std::string_view key) const { return get<double>(key); }
    std::optional<bool> boolValue(std::string_view key) const { return get<bool>(key); }
    std::optional<Date> date(std::string_view key) const { return get<Date>(key); }

    // Called with the written temporary file just before it replaces the preferences file.
    // Lets tests stop the process or fail the write at the one point a crash matters; a hook
    // that throws makes the write fail.
    void setBeforeReplaceHookForTesting(std::function<void(const std::filesystem::path&)> hook);

  private:
    explicit PreferencesStore(std::filesystem::path file);

    void load();
    // Moves the unreadable file aside; false when that failed.
    bool setAside();
    // Writes values_ to the file atomically; the caller holds mutex_.
    bool persist();

    const std::filesystem::path file_;
    mutable std::mutex mutex_;
    // All below guarded by mutex_.
    json::Value values_ = json::Value::object();
    std::optional<std::filesystem::path> setAsideFile_;
    // Set when an unreadable file could not be moved aside: writing would destroy it.
    bool writesBlocked_ = false;
    std::function<void(const std::filesystem::path&)> beforeReplaceHook_;
};

}  // namespace lexmoor
