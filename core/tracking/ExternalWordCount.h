#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"

namespace lexmoor {

// A word count reported from outside (a Google Docs document through the service), handed to
// the tracking engine as one sample. Only passed in memory.
struct ExternalWordCount {
    // "google-docs" for Google Docs.
    std::string provider;
    // The provider's own id of the document.
    std::string documentID;
    std::string displayName;
    std::int64_t wordCount = 0;
    // When the report was taken in, by the caller's clock.
    Date reportedAt;
    // The document is focused in its editor now.
    bool focused = false;
    // The count when the current focused period began, when the provider knows it and the
    // period is recent enough for the caller.
    std::optional<std::int64_t> baselineWordCount = std::nullopt;

    // "provider:documentID", untrimmed and unescaped: every report of one document finds the
    // same document record through it.
    std::string stableIdentifier() const { return provider + ":" + documentID; }

    friend bool operator==(const ExternalWordCount&, const ExternalWordCount&) = default;
};

}  // namespace lexmoor
