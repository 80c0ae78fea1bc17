#include "store/FileAccessBookmarkStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "model/Uuid.h"

namespace lexmoor {
namespace fs = std::filesystem;
namespace {

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (count > 1) {
            group |= std::uint32_t{bytes[i + 1]} << 8;
        }
        if (count > 2) {
            group |= bytes[i + 2];
        }
        for (std::size_t digit = 0; digit < 4; ++digit) {
            text.push_back(digit <= count ? kBase64Digits[(group >> (18 - 6 * digit)) & 0x3f]
                                          : '=');
        }
    }
    return text;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Strict: padded groups of four, "=" only as the last one or two characters.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::size_t padding = 0;
        if (i + 4 == text.size()) {
            padding = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
        }
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4 - padding; ++j) {
            const int value = base64Value(text[i + j]);
            if (value < 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        group <<= 6 * padding;
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return bytes;
}

// A bookmark's bytes: a tag, the device and inode (little-endian, 8 bytes each) and the
// folder's canonical path.
constexpr std::string_view kBookmarkTag = "QVB1";
constexpr std::size_t kBookmarkHeaderSize = 4 + 8 + 8;

struct Bookmark {
    fs::path path;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

void appendLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint64_t readLittleEndian(const std::uint8_t* bytes) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::optional<Bookmark> examine(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return Bookmark{path, static_cast<std::uint64_t>(status.st_dev),
                    static_cast<std::uint64_t>(status.st_ino)};
}

std::optional<std::vector<std::uint8_t>> makeBookmark(const fs::path& url) {
    std::error_code error;
    const fs::path canonical = fs::canonical(url, error);
    if (error) {
        return std::nullopt;
    }
    auto bookmark = examine(canonical);
    if (!bookmark) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(kBookmarkTag.begin(), kBookmarkTag.end());
    appendLittleEndian(bytes, bookmark->device);
    appendLittleEndian(bytes, bookmark->inode);
    const std::string& text = canonical.native();
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::optional<Bookmark> readBookmark(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() <= kBookmarkHeaderSize ||
        !std::equal(kBookmarkTag.begin(), kBookmarkTag.end(), bytes.begin())) {
        return std::nullopt;
    }
    Bookmark bookmark;
    bookmark.device = readLittleEndian(bytes.data() + 4);
    bookmark.inode = readLittleEndian(bytes.data() + 12);
    bookmark.path = std::string(bytes.begin() + kBookmarkHeaderSize, bytes.end());
    return bookmark;
}

// The folder's path as the entry shows it: absolute, without "." or ".." or a trailing "/".
fs::path entryPath(const fs::path& url) {
    std::error_code error;
    fs::path path = fs::absolute(url, error);
    if (error) {
        path = url;
    }
    path = path.lexically_normal();
    while (!path.has_filename() && path != path.root_path() && path.has_parent_path()) {
        path = path.parent_path();
    }
    return path;
}

}  // namespace

FileAccessBookmarkStore::Entry FileAccessBookmarkStore::Entry::decodeJson(
    const json::Reader& reader) {
    Entry entry;
    entry.id = reader.required<std::string>("id");
    entry.displayName = reader.required<std::string>("displayName");
    entry.path = reader.required<std::string>("path");
    auto bytes = base64Decode(reader.required<std::string>("bookmark"));
    if (!bytes) {
        json::fail(json::joinPath(reader.path(), "bookmark"), "expected Base64 text");
    }
    entry.bookmark = std::move(*bytes);
    return entry;
}

void FileAccessBookmarkStore::Entry::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("displayName", displayName);
    writer.required("path", path);
    writer.required("bookmark", base64Encode(bookmark));
}

FileAccessBookmarkStore::FileAccessBookmarkStore(std::shared_ptr<PreferencesStore> userDefaults)
    : userDefaults_(std::move(userDefaults)) {}

FileAccessBookmarkStore& FileAccessBookmarkStore::shared() {
    static FileAccessBookmarkStore store(PreferencesStore::standard());
    return store;
}

std::vector<FileAccessBookmarkStore::Entry> FileAccessBookmarkStore::load() const {
    auto stored = userDefaults_->value(defaultsKey);
    if (!stored) {
        return {};
    }
    try {
        return json::decode<std::vector<Entry>>(*stored, json::kStoreOptions);
    } catch (const LexmoorError&) {
        return {};
    }
}

void FileAccessBookmarkStore::save(const std::vector<Entry>& entries) {
    // A failed write is logged by the preferences store; nothing more to do here.
    userDefaults_->set(defaultsKey, entries);
}

std::vector<FileAccessBookmarkStore::Entry> FileAccessBookmarkStore::all() const {
    return load();
}

std::optional<FileAccessBookmarkStore::Entry> FileAccessBookmarkStore::add(const fs::path& url) {
    const fs::path path = entryPath(url);
    auto bookmark = makeBookmark(path);
    if (!bookmark) {
        return std::nullopt;
    }
    const std::string displayName = path.has_filename() ? path.filename().native() : path.native();
    Entry entry{makeUUIDString(), displayName, path.native(), std::move(*bookmark)};

    std::vector<Entry> entries = load();
    std::erase_if(entries, [&](const Entry& existing) { return existing.path == entry.path; });
    entries.push_back(entry);
    save(entries);
    return entry;
}

std::optional<fs::path> FileAccessBookmarkStore::resolve(const Entry& entry) {
    auto bookmark = readBookmark(entry.bookmark);
    if (!bookmark) {
        return std::nullopt;
    }
    auto current = examine(bookmark->path);
    if (!current) {
        return std::nullopt;
    }
    const bool stale = current->device != bookmark->device || current->inode != bookmark->inode;
    if (stale) {
        if (auto renewed = makeBookmark(bookmark->path)) {
            std::vector<Entry> entries = load();
            auto found = std::find_if(entries.begin(), entries.end(),
                                      [&](const Entry& stored) { return stored.id == entry.id; });
            if (found != entries.end()) {
                *found = Entry{entry.id, entry.displayName, entry.path, std::move(*renewed)};
                save(entries);
            }
        }
    }
    // Starting access has no counterpart on Linux: the folder is simply used.
    return bookmark->path;
}

void FileAccessBookmarkStore::stopAccessing(const fs::path&) {}

void FileAccessBookmarkStore::remove(std::string_view id) {
    std::vector<Entry> entries = load();
    std::erase_if(entries, [&](const Entry& entry) { return entry.id == id; });
    save(entries);
}

}  // namespace lexmoor
