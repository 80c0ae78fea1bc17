#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/DateProviding.h"
#include "model/EnumTable.h"
#include "store/Database.h"

namespace lexmoor {

enum class ExportFormat { csv, json };

template <>
struct EnumTable<ExportFormat> {
    static constexpr std::array entries{
        EnumEntry<ExportFormat>{ExportFormat::csv, "csv", "CSV"},
        EnumEntry<ExportFormat>{ExportFormat::json, "json", "JSON"},
    };
};

// Which table a CSV export holds; the JSON document is always whole.
enum class ExportScope { all, sessions, dailyStatistics, projects, wordCountSnapshots };

template <>
struct EnumTable<ExportScope> {
    static constexpr std::array entries{
        EnumEntry<ExportScope>{ExportScope::all, "all", "All data"},
        EnumEntry<ExportScope>{ExportScope::sessions, "sessions", "Sessions"},
        EnumEntry<ExportScope>{ExportScope::dailyStatistics, "dailyStatistics", "Daily statistics"},
        EnumEntry<ExportScope>{ExportScope::projects, "projects", "Projects"},
        EnumEntry<ExportScope>{ExportScope::wordCountSnapshots, "wordCountSnapshots",
                               "Word-count snapshots"},
    };
};

// One exported file.
struct ExportResult {
    std::string data{};
    // With its extension.
    std::string suggestedFileName{};
    std::string mimeType{};

    friend bool operator==(const ExportResult&, const ExportResult&) = default;
};

// Seams of ExportService for tests only.
struct ExportTestHooks {
    // Runs inside the JSON export, between its reads of the documents and the sessions.
    std::function<void()> betweenReads{};
    // Handed to the atomic write: runs before the rename.
    std::function<void(const std::filesystem::path&)> beforeReplace{};
};

// Turns the database into one file the writer can take away: a CSV table of one kind of
// record, or the JSON document of everything (ExportDocument). It makes the bytes, a file
// name and a MIME type, and writes them where it is told; nothing reads an export back.
//
// Holds no mutable state; every call reads the tables afresh through new repositories. The
// store's errors pass through unchanged and no partial file is produced.
class ExportService final {
  public:
    using TestHooks = ExportTestHooks;

    // The clock gives the JSON document's export time.
    ExportService(std::shared_ptr<Database> database,
                  std::shared_ptr<const DateProviding> dateProvider, TestHooks hooks = {});

    // JSON: the whole document, whatever the scope. CSV: the table the scope names, the
    // sessions table for `all`.
    ExportResult export_(ExportScope scope, ExportFormat format) const;

    // Writes the result atomically as `suggestedFileName` inside `folder` (created with its
    // missing parents; an existing file is replaced) and returns the file's path. Throws
    // std::system_error when the folder cannot be made or the file written; the file that was
    // there before is then left as it was.
    std::filesystem::path write(const ExportResult& result,
                                const std::filesystem::path& folder) const;

  private:
    ExportResult exportJSON() const;
    ExportResult sessionsCSV() const;
    ExportResult dailyStatisticsCSV() const;
    ExportResult projectsCSV() const;
    ExportResult wordCountSnapshotsCSV() const;

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const TestHooks hooks_;
};

}  // namespace lexmoor
