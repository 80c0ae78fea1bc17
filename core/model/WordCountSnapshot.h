#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// One word-count sample of a document: a level, not a difference. Made once and never
// updated. Build with designated initializers; optional fields left out are absent, and
// callers give every other field (`source` included).
struct WordCountSnapshot {
    std::string id{};
    Date timestamp{};
    std::optional<std::string> documentID{};
    std::optional<std::string> projectID{};
    std::int64_t wordCount = 0;
    std::optional<std::int64_t> characterCount{};
    std::optional<std::int64_t> pageCount{};
    // The stored value of the reading adapter's type, or the name of the outside provider
    // that reported the count.
    std::string source{};

    friend bool operator==(const WordCountSnapshot&, const WordCountSnapshot&) = default;

    static WordCountSnapshot decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
