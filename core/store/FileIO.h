#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe writes, shared by every file the engine keeps (preferences,
// the adoption marker, exports, the community file).
namespace lexmoor::fileio {

enum class ReadOutcome { missing, read, failed };

// Appends the file's bytes to `contents`. A missing file (or a missing folder on its path)
// is `missing`, any other failure `failed`.
ReadOutcome readWholeFile(const std::filesystem::path& file, std::string& contents);

// Writes a temporary file in the same folder, fsyncs it, renames it over `file` and fsyncs
// the folder, so a crash leaves either the old file or the new one, never a torn one. The
// folder is created when missing. `beforeReplace` (tests only) runs between the write and
// the rename with the temporary's path; an exception from it fails the write. On failure the
// temporary is removed and the old file is untouched. Temporaries a killed writer left
// beside `file` are removed first (see removeStaleTemporaries).
//
// The temporary is "<name>.tmp-" and six letters or digits, locked (flock) from its making
// until the rename, so only a dead writer's temporary is ever unlocked.
bool writeFileAtomically(
    const std::filesystem::path& file, std::string_view contents,
    const std::function<void(const std::filesystem::path&)>& beforeReplace = {});

// Removes the unlocked temporaries named as writeFileAtomically names those of `file`, the
// remains of writers killed before their rename; nothing else in the folder is touched.
// Gives how many were removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& file);

// fsync of an existing file's contents (a copy that will be renamed into place later).
bool syncFile(const std::filesystem::path& file);

// fsync of a folder, so renames and creations inside it are durable.
bool syncDirectory(const std::filesystem::path& directory);

}  // namespace lexmoor::fileio
