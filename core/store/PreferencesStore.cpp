#include "store/PreferencesStore.h"

#include <cerrno>
#include <cmath>
#include <map>
#include <system_error>
#include <vector>

#include "model/Log.h"
#include "model/NumberText.h"
#include "store/AppPaths.h"
#include "store/FileIO.h"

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

// Walked with its own stack: a value built in code may nest any depth.
bool containsNonFiniteNumber(const json::Value& value) {
    std::vector<const json::Value*> pending{&value};
    while (!pending.empty()) {
        const json::Value* current = pending.back();
        pending.pop_back();
        if (current->is_number_float() && !std::isfinite(current->get<double>())) {
            return true;
        }
        if (current->is_structured()) {
            for (const auto& element : *current) {
                pending.push_back(&element);
            }
        }
    }
    return false;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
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
    fileio::removeStaleTemporaries(file_);
    std::string contents;
    const fileio::ReadOutcome outcome = fileio::readWholeFile(file_, contents);
    if (outcome == fileio::ReadOutcome::missing ||
        (outcome == fileio::ReadOutcome::read && isBlank(contents))) {
        return;
    }
    if (outcome == fileio::ReadOutcome::read) {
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
        fileio::syncDirectory(file_.parent_path());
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
    // One level below the file's own object, which must still read back.
    if (json::nestsDeeperThan(value, json::kMaximumNesting - 1)) {
        throw LexmoorError::invalidData("A preference value cannot nest that deeply.");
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
    const std::string text = json::dump(values_, json::Style::pretty) + "\n";
    if (!fileio::writeFileAtomically(file_, text, beforeReplaceHook_)) {
        Log::app().error("Preferences not saved: writing the file failed");
        return false;
    }
    return true;
}

}  // namespace lexmoor
