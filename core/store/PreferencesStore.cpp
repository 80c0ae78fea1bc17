#include "store/PreferencesStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <map>
#include <system_error>
#include <vector>

#include "model/Log.h"
#include "model/NumberText.h"
#include "store/AppPaths.h"

namespace lexmoor {
namespace fs = std::filesystem;
namespace {

constexpr unsigned kMaximumSetAsideCopies = 1000;

fs::path normalizedPath(const fs::path& file) {
    std::error_code error;
    fs::path absolute = fs::absolute(file, error);
    if (error) {
        absolute = file;
    }
    fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical;
}

bool containsNonFiniteNumber(const json::Value& value) {
    if (value.is_number_float()) {
        return !std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (containsNonFiniteNumber(element)) {
                return true;
            }
        }
    }
    return false;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

enum class ReadOutcome { missing, read, failed };

ReadOutcome readWholeFile(const fs::path& file, std::string& contents) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadOutcome::missing : ReadOutcome::failed;
    }
    std::vector<char> buffer(64 * 1024);
    ReadOutcome outcome = ReadOutcome::read;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            outcome = ReadOutcome::failed;
            break;
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return outcome;
}

bool writeAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool syncDirectory(const fs::path& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

}  // namespace

std::shared_ptr<PreferencesStore> PreferencesStore::shared(const fs::path& file) {
    static std::mutex registryMutex;
    // Guarded by registryMutex. Weak, so a file nobody uses any more is read afresh next time.
    static std::map<fs::path, std::weak_ptr<PreferencesStore>> registry;

    const fs::path key = normalizedPath(file);
    std::lock_guard lock(registryMutex);
    if (auto existing = registry[key].lock()) {
        return existing;
    }
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<PreferencesStore> store(new PreferencesStore(key));
    registry[key] = store;
    return store;
}

std::shared_ptr<PreferencesStore> PreferencesStore::standard() {
    return shared(AppPaths::shared().preferencesFile());
}

PreferencesStore::PreferencesStore(fs::path file) : file_(std::move(file)) {
    load();
}

void PreferencesStore::load() {
    std::string contents;
    const ReadOutcome outcome = readWholeFile(file_, contents);
    if (outcome == ReadOutcome::missing || (outcome == ReadOutcome::read && isBlank(contents))) {
        return;
    }
    if (outcome == ReadOutcome::read) {
        try {
            json::Value parsed = json::parse(contents);
            if (parsed.is_object()) {
                values_ = std::move(parsed);
                return;
            }
        } catch (const LexmoorError&) {
            // Unreadable: kept beside below.
        }
    }
    if (setAside()) {
        Log::app().error("Preferences file could not be read; kept beside it, starting empty");
    } else {
        writesBlocked_ = true;
        Log::app().error(
            "Preferences file could not be read nor kept beside it; changes will not be saved");
    }
}

bool PreferencesStore::setAside() {
    for (unsigned number = 1; number <= kMaximumSetAsideCopies; ++number) {
        fs::path candidate = file_;
        candidate += ".corrupt-" + text::fromUnsigned(number);
        std::error_code error;
        if (fs::exists(fs::symlink_status(candidate, error))) {
            continue;
        }
        if (error && error != std::errc::no_such_file_or_directory) {
            return false;
        }
        fs::rename(file_, candidate, error);
        if (error) {
            return false;
        }
        syncDirectory(file_.parent_path());
        setAsideFile_ = std::move(candidate);
        return true;
    }
    return false;
}

std::optional<fs::path> PreferencesStore::setAsideFile() const {
    std::lock_guard lock(mutex_);
    return setAsideFile_;
}

std::optional<json::Value> PreferencesStore::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(std::string(key));
    if (found == values_.end()) {
        return std::nullopt;
    }
    return *found;
}

bool PreferencesStore::setValue(std::string_view key, json::Value value) {
    if (containsNonFiniteNumber(value)) {
        throw LexmoorError::invalidData("A preference value cannot hold a non-finite number.");
    }
    std::lock_guard lock(mutex_);
    values_[std::string(key)] = std::move(value);
    return persist();
}

bool PreferencesStore::removeValue(std::string_view key) {
    std::lock_guard lock(mutex_);
    values_.erase(std::string(key));
    return persist();
}

void PreferencesStore::setBeforeReplaceHookForTesting(std::function<void(const fs::path&)> hook) {
    std::lock_guard lock(mutex_);
    beforeReplaceHook_ = std::move(hook);
}

bool PreferencesStore::persist() {
    if (writesBlocked_) {
        Log::app().error("Preferences not saved: the unreadable file is still in the way");
        return false;
    }
    const fs::path folder = file_.parent_path();
    std::error_code error;
    fs::create_directories(folder, error);

    std::string pattern = (folder / (file_.filename().native() + ".tmp-XXXXXX")).native();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        Log::app().error("Preferences not saved: no temporary file");
        return false;
    }
    const fs::path temporary = pattern;
    const std::string text = json::dump(values_, json::Style::pretty) + "\n";
    bool written = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
    written = ::close(descriptor) == 0 && written;
    if (written && beforeReplaceHook_) {
        try {
            beforeReplaceHook_(temporary);
        } catch (...) {
            written = false;
        }
    }
    if (written) {
        fs::rename(temporary, file_, error);
        written = !error;
    }
    if (!written) {
        fs::remove(temporary, error);
        Log::app().error("Preferences not saved: writing the file failed");
        return false;
    }
    syncDirectory(folder);
    return true;
}

}  // namespace lexmoor
