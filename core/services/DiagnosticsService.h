#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "services/DiagnosticReport.h"
#include "store/BundleValues.h"
#include "store/Database.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/PermissionProviding.h"
#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor {

// What the diagnostics report reads of the system besides the database; tests replace it.
struct DiagnosticsEnvironment {
    BundleValues bundle = BundleValues::fromBuild();
    // The os-release files, first found first.
    std::vector<std::filesystem::path> osReleaseFiles = {"/etc/os-release", "/usr/lib/os-release"};
    // Runs the probes; the platform's runner when absent.
    std::shared_ptr<ScriptRunner> scriptRunner{};
};

// Gathers the support facts of one database into a DiagnosticReport: versions, the
// database's name, writability, schema version and row counts, whether Word is installed and
// running, and on request live probes of Word and Pages. Nothing in it fails: a read that
// fails counts 0 and a script's failure is recorded in the report.
//
// Runs on the caller's thread, which waits for the database and for each script (on the
// script thread, without a time limit); the headless mode runs it before any interface.
class DiagnosticsService final {
  public:
    static constexpr std::string_view kWordBundleIdentifier = "com.microsoft.Word";
    static constexpr std::string_view kPagesBundleIdentifier = "com.apple.iWork.Pages";

    using Environment = DiagnosticsEnvironment;

    // `databaseURL` is the database's file, absent for an in-memory database. The permission
    // provider is held, never asked: the report reads no permission state.
    DiagnosticsService(std::shared_ptr<Database> database,
                       std::optional<std::filesystem::path> databaseURL,
                       std::shared_ptr<PermissionProviding> permissionProvider,
                       std::shared_ptr<const AdapterRegistry> registry,
                       std::shared_ptr<const DateProviding> dateProvider,
                       Environment environment = Environment());

    // Over the scope's database file, opened read-only: never created, migrated or written,
    // and with nothing left beside it. A file that is missing or cannot be opened still
    // gives a report, with its name, not writable and zero counts.
    static std::unique_ptr<DiagnosticsService> forScopeFile(
        const std::filesystem::path& databaseFile,
        std::shared_ptr<PermissionProviding> permissionProvider,
        std::shared_ptr<const AdapterRegistry> registry,
        std::shared_ptr<const DateProviding> dateProvider, Environment environment = Environment());

    DiagnosticReport generate(bool probeWord) const;
    std::string jsonString(bool probeWord) const { return generate(probeWord).jsonString(); }

    // Whether this process may write the file (access W_OK, so ownership, groups, ACLs and a
    // read-only mount all count); false for a missing file.
    static bool isWritable(const std::filesystem::path& file);
    // PRETTY_NAME of the first os-release file that names one, else "Linux".
    static std::string operatingSystemName(const std::vector<std::filesystem::path>& files);

  private:
    std::shared_ptr<Database> database_;
    std::optional<std::filesystem::path> databaseURL_;
    std::shared_ptr<PermissionProviding> permissionProvider_;
    std::shared_ptr<const AdapterRegistry> registry_;
    std::shared_ptr<const DateProviding> dateProvider_;
    Environment environment_;
};

}  // namespace lexmoor
