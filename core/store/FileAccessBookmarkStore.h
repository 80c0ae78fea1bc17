#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Json.h"
#include "store/PreferencesStore.h"

namespace lexmoor {

// The folders the user granted access to, kept as a JSON list under one preference key.
// Linux has no sandbox: a bookmark is the folder's canonical path with its device and inode,
// and resolving it checks that the same folder is still there. Nothing is cached; every
// operation reads the list anew. No operation raises.
class FileAccessBookmarkStore {
  public:
    struct Entry {
        std::string id;
        std::string displayName;
        std::string path;
        // Opaque bookmark data; Base64 text in JSON.
        std::vector<std::uint8_t> bookmark;

        friend bool operator==(const Entry&, const Entry&) = default;

        static Entry decodeJson(const json::Reader& reader);
        void encodeJson(json::Writer& writer) const;
    };

    static constexpr std::string_view defaultsKey = "com.lexmoor.fileBookmarks";

    explicit FileAccessBookmarkStore(std::shared_ptr<PreferencesStore> userDefaults);

    // The store over the user's preferences file, made on first use.
    static FileAccessBookmarkStore& shared();

    std::vector<Entry> all() const;
    bool hasAnyBookmark() const { return !all().empty(); }
    // Replaces any entry with the same path; absent when the folder cannot be bookmarked
    // (it does not exist or cannot be examined).
    std::optional<Entry> add(const std::filesystem::path& url);
    // The folder's path, or absent when it is gone. A folder replaced by another at the same
    // path resolves as stale: its bookmark is renewed under the same id.
    std::optional<std::filesystem::path> resolve(const Entry& entry);
    // Nothing to end on Linux; kept so callers pair it with `resolve`.
    void stopAccessing(const std::filesystem::path& url);
    void remove(std::string_view id);

  private:
    std::vector<Entry> load() const;
    void save(const std::vector<Entry>& entries);

    std::shared_ptr<PreferencesStore> userDefaults_;
};

}  // namespace lexmoor
