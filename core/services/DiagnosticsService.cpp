#include "services/DiagnosticsService.h"

#include <unistd.h>

#include <exception>
#include <functional>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "store/DailyAggregateRepository.h"
#include "store/FileIO.h"
#include "store/SQLiteDatabase.h"
#include "store/SessionRepository.h"
#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/adapters/PagesAdapter.h"
#include "tracking/adapters/WordAdapter.h"
#include "tracking/scripting/AppleScriptExecutor.h"

namespace lexmoor {
namespace {

// A count the report shows as 0 when the read fails or gives nothing.
std::int64_t countOrZero(const std::function<std::int64_t()>& read) {
    try {
        return read();
    } catch (...) {
        return 0;
    }
}

std::int64_t scalarCount(Database& database, std::string_view sql) {
    return countOrZero([&] {
        const auto value = database.scalar(sql);
        return value ? value->intValue().value_or(0) : 0;
    });
}

// One probe's three members: ok, the answer's text, or the failure.
void probe(AppleScriptExecutor& executor, std::string_view script, std::optional<bool>& ok,
           std::optional<std::string>& result, std::optional<AppleScriptFailure>& failure) {
    AppleScriptOutcome outcome = AppleScriptOutcome::failure({});
    try {
        outcome = executor.probe(std::string(script));
    } catch (const std::exception& error) {
        outcome = AppleScriptOutcome::failure({.message = error.what()});
    }
    ok = outcome.isSuccess();
    if (outcome.isSuccess()) {
        result = outcome.text();
    } else {
        failure = outcome.failureValue();
    }
}

// The value of one os-release assignment: quotes removed, and in double quotes the
// backslash escapes of the shell undone.
std::string unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
        std::string text;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                ++i;
            }
            text += value[i];
        }
        return text;
    }
    return std::string(value);
}

}  // namespace

DiagnosticsService::DiagnosticsService(std::shared_ptr<Database> database,
                                       std::optional<std::filesystem::path> databaseURL,
                                       std::shared_ptr<PermissionProviding> permissionProvider,
                                       std::shared_ptr<const AdapterRegistry> registry,
                                       std::shared_ptr<const DateProviding> dateProvider,
                                       Environment environment)
    : database_(std::move(database)),
      databaseURL_(std::move(databaseURL)),
      permissionProvider_(std::move(permissionProvider)),
      registry_(std::move(registry)),
      dateProvider_(std::move(dateProvider)),
      environment_(std::move(environment)) {
    if (!environment_.scriptRunner) {
        environment_.scriptRunner = makeDefaultScriptRunner();
    }
}

std::unique_ptr<DiagnosticsService> DiagnosticsService::forScopeFile(
    const std::filesystem::path& databaseFile,
    std::shared_ptr<PermissionProviding> permissionProvider,
    std::shared_ptr<const AdapterRegistry> registry,
    std::shared_ptr<const DateProviding> dateProvider, Environment environment) {
    std::shared_ptr<Database> database;
    try {
        database = SQLiteDatabase::openReadOnly(databaseFile.string());
    } catch (const LexmoorError& error) {
        // An empty database in memory reads as zeros and schema version 0: the report still
        // names the file and says it is not writable.
        Log::database().notice(std::string("Diagnostics could not open the database: ") +
                               error.what());
        database = SQLiteDatabase::inMemory();
    }
    return std::make_unique<DiagnosticsService>(std::move(database), databaseFile,
                                                std::move(permissionProvider), std::move(registry),
                                                std::move(dateProvider), std::move(environment));
}

bool DiagnosticsService::isWritable(const std::filesystem::path& file) {
    return ::access(file.c_str(), W_OK) == 0;
}

std::string DiagnosticsService::operatingSystemName(
    const std::vector<std::filesystem::path>& files) {
    constexpr std::string_view kKey = "PRETTY_NAME=";
    for (const auto& file : files) {
        std::string contents;
        if (fileio::readWholeFile(file, contents) != fileio::ReadOutcome::read) {
            continue;
        }
        std::string_view rest(contents);
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line.starts_with(kKey)) {
                std::string name = unquote(line.substr(kKey.size()));
                if (!name.empty()) {
                    return name;
                }
            }
        }
    }
    return "Linux";
}

DiagnosticReport DiagnosticsService::generate(bool probeWord) const {
    DiagnosticReport report;
    const std::string word(kWordBundleIdentifier);
    const std::string pages(kPagesBundleIdentifier);

    if (probeWord) {
        if (ApplicationLocator::isRunning(word)) {
            try {
                const auto adapter = registry_->adapter(word, std::nullopt);
                const auto document = adapter ? adapter->activeDocument() : std::nullopt;
                report.wordDocumentDetected = document.has_value();
                report.wordWordCountAvailable = document && document->wordCount.has_value();
            } catch (const std::exception&) {
                // No document read: both stay false.
            }
        }
        AppleScriptExecutor executor(environment_.scriptRunner);
        if (ApplicationLocator::isRunning(word)) {
            probe(executor, WordAdapter::probeScript, report.wordProbeOk, report.wordProbeResult,
                  report.wordProbeFailure);
        }
        if (ApplicationLocator::isRunning(pages)) {
            probe(executor, PagesAdapter::probeScript, report.pagesProbeOk, report.pagesProbeResult,
                  report.pagesProbeFailure);
        }
    }

    report.appVersion = environment_.bundle.shortVersion.empty()
                            ? std::string(DiagnosticReport::kDevelopmentVersion)
                            : environment_.bundle.shortVersion;
    report.macOSVersion = operatingSystemName(environment_.osReleaseFiles);
    report.databasePath = databaseURL_ ? databaseURL_->filename().string()
                                       : std::string(DiagnosticReport::kInMemoryPath);
    report.databaseWritable = databaseURL_ ? isWritable(*databaseURL_) : true;

    Database& database = *database_;
    report.schemaVersion = scalarCount(database, "PRAGMA user_version;");
    report.projectCount = scalarCount(database, "SELECT COUNT(*) FROM projects;");
    report.sessionCount = scalarCount(database, "SELECT COUNT(*) FROM sessions;");
    report.openSessionCount = countOrZero([this] {
        return static_cast<std::int64_t>(SessionRepository(database_).openSessions().size());
    });
    report.applicationCount = scalarCount(database, "SELECT COUNT(*) FROM writing_applications;");
    report.aggregateCount = countOrZero([this] {
        return static_cast<std::int64_t>(DailyAggregateRepository(database_).all().size());
    });

    report.wordInstalled = ApplicationLocator::isInstalled(word);
    report.wordRunning = ApplicationLocator::isRunning(word);
    report.generatedAt = dateProvider_->now();
    return report;
}

}  // namespace lexmoor
