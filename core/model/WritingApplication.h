#pragma once

#include <map>
#include <optional>
#include <string>

#include "model/AdapterType.h"
#include "model/ApplicationCategory.h"
#include "model/Date.h"
#include "model/Json.h"

namespace lexmoor {

// One application the system knows: a word processor, an editor, a browser, or the
// pseudo-application under which Google Docs counts are recorded. Identified by `id`; the
// store keeps at most one application per bundle identifier, the record itself enforces
// nothing. Build with designated initializers; optional fields left out are absent, and
// callers give every other field (their zero defaults only keep a record from being
// indeterminate).
struct WritingApplication {
    std::string id{};
    // Reverse-DNS form, for example "com.microsoft.Word".
    std::string bundleIdentifier{};
    std::string displayName{};
    std::optional<std::string> iconReference{};
    AdapterType adapterType = AdapterType::word;
    ApplicationCategory category = ApplicationCategory::writing;
    bool enabled = false;
    bool automaticTrackingEnabled = false;
    // Free key/value settings, stored and exported unchanged.
    std::map<std::string, std::string> configuration{};
    Date createdAt{};
    Date updatedAt{};

    friend bool operator==(const WritingApplication&, const WritingApplication&) = default;

    static WritingApplication decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
