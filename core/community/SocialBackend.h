#pragma once

#include <filesystem>
#include <optional>

#include "community/CommunityData.h"

namespace lexmoor {

// Where the local community document is kept.
class SocialBackend {
  public:
    virtual ~SocialBackend() = default;

    // The stored document. A document that cannot be decoded throws LexmoorError::invalidData;
    // any other failure (the storage can't be read) throws something else.
    virtual CommunityData load() = 0;
    // Stores the whole document in place of the stored one.
    virtual void save(const CommunityData& data) = 0;
    // The file holding the document, when it is a file.
    virtual std::optional<std::filesystem::path> storageURL() const = 0;
};

}  // namespace lexmoor
