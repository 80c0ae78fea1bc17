#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "community/SocialBackend.h"
#include "model/DateProviding.h"

namespace lexmoor {

// The local community as one JSON file: pretty-printed, keys sorted, dates as UTC text with
// whole seconds. Holds no state beyond its location; every call does blocking file I/O on the
// caller's thread.
class JSONFileSocialBackend final : public SocialBackend {
  public:
    // Touches no file. The empty document is stamped with the clock's time now, so every
    // load of no document gives the same value. `beforeReplace` (tests only) runs between
    // writing the temporary file and renaming it into place.
    JSONFileSocialBackend(std::filesystem::path url, std::shared_ptr<const DateProviding> clock,
                          std::function<void(const std::filesystem::path&)> beforeReplace = {});

    // A missing file and a zero-byte file are the empty document. A file that can't be read
    // throws std::system_error; contents that are not a whole document (not JSON, only
    // whitespace, "{}", a key missing at any level, a value of another type, a date in another
    // form) throw LexmoorError::invalidData.
    CommunityData load() override;
    // Creates the folder chain and replaces the file atomically (temporary file in the same
    // folder, fsync, rename); on failure the previous file is left as it was. Throws
    // LexmoorError::invalidData when the document can't be written (a non-finite figure) and
    // std::system_error when the file can't be.
    void save(const CommunityData& data) override;
    std::optional<std::filesystem::path> storageURL() const override { return url_; }

  private:
    const std::filesystem::path url_;
    const CommunityData emptyDocument_;
    const std::function<void(const std::filesystem::path&)> beforeReplace_;
};

}  // namespace lexmoor
