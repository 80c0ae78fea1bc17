#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "store/AppPaths.h"
#include "store/AppPathsEnvironment.h"

namespace lexmoor::app {

// The "--diagnostics" report of a launch: the writer's own data, not an empty launch
// database. It reads the scope remembered under AppState::kLastScopeKey (the signed-out scope
// when none is) and reports that scope's database, opened read-only. Runs before any Qt
// application and creates, migrates or writes nothing: no folder, no database, no preferences
// file.
class LaunchDiagnostics {
  public:
    explicit LaunchDiagnostics(std::shared_ptr<const AppPathsEnvironment> environment)
        : environment_(environment), paths_(std::move(environment)) {}

    // The account key remembered in the preferences file; absent when the file, the key or a
    // readable value is missing.
    std::optional<std::string> rememberedScope() const;
    // Where that scope's database is, found without creating any of its folders.
    std::filesystem::path databaseFile(const std::optional<std::string>& accountKey) const;
    // The report's JSON text; never throws. An internal error gives a report whose one member,
    // "internalError", says what went wrong.
    std::string report(bool probeWord) const;
    static std::string failedReport(const std::string& reason);

  private:
    std::filesystem::path dataDirectory() const;

    std::shared_ptr<const AppPathsEnvironment> environment_;
    AppPaths paths_;
};

}  // namespace lexmoor::app
