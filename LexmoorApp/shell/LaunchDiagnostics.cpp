#include "shell/LaunchDiagnostics.h"

#include <fstream>
#include <iterator>

#include "model/DateProviding.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "services/DiagnosticsService.h"
#include "shell/AppState.h"
#include "tracking/AdapterRegistry.h"

namespace lexmoor::app {

namespace fs = std::filesystem;

std::optional<std::string> LaunchDiagnostics::rememberedScope() const {
    // Read directly rather than through the preferences store, which tidies the file and
    // would set an unreadable one aside: the report must leave everything as it was.
    std::ifstream stream(paths_.preferencesFile(), std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(stream),
                           std::istreambuf_iterator<char>()};
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        const json::Value preferences = json::parse(text);
        if (!preferences.is_object()) {
            return std::nullopt;
        }
        const auto found = preferences.find(std::string(AppState::kLastScopeKey));
        if (found == preferences.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    } catch (const std::exception&) {
        Log::app().error("the preferences could not be read for the diagnostics report");
        return std::nullopt;
    }
}

fs::path LaunchDiagnostics::dataDirectory() const {
    // AppPaths::dataDirectory() makes the folder; the same rules without that. Linux has no
    // cloud drive, so only the explicit folder and the local one remain.
    if (const auto explicitDirectory =
            environment_->variable(std::string(AppPaths::kDataDirectoryVariable));
        explicitDirectory && !explicitDirectory->empty()) {
        return fs::path(*explicitDirectory);
    }
    if (paths_.shouldUseICloud()) {
        if (const auto container = paths_.iCloudDriveContainer()) {
            return *container / AppPaths::kFolderName;
        }
    }
    return paths_.localApplicationSupport() / AppPaths::kFolderName;
}

fs::path LaunchDiagnostics::databaseFile(const std::optional<std::string>& accountKey) const {
    return dataDirectory() / AppPaths::kAccountsFolderName /
           AppPaths::accountFolderName(accountKey) / AppPaths::kDatabaseFileName;
}

std::string LaunchDiagnostics::report(bool probeWord) const {
    try {
        const auto service = DiagnosticsService::forScopeFile(
            databaseFile(rememberedScope()), nullptr, AdapterRegistry::shared(),
            std::make_shared<SystemDateProvider>());
        return service->jsonString(probeWord);
    } catch (const std::exception& error) {
        return failedReport(error.what());
    } catch (...) {
        return failedReport("unknown error");
    }
}

std::string LaunchDiagnostics::failedReport(const std::string& reason) {
    // The option still answers with JSON and ends well: whoever asked for the report reads
    // why it is short instead of losing it to a crash.
    Log::app().error("the diagnostics report failed: " + reason);
    try {
        json::Value report = json::Value::object();
        report["internalError"] = reason;
        return json::dump(report, json::Style::pretty);
    } catch (...) {
        return "{}";
    }
}

}  // namespace lexmoor::app
