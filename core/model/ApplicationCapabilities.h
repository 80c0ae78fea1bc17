#pragma once

#include "model/Json.h"

namespace lexmoor {

// What a writing-application adapter can tell about its application. Each adapter carries
// one fixed set; construction takes all six flags, in this order, with no defaults.
struct ApplicationCapabilities {
    // The adapter can name the active document; without it the application is followed by
    // focus and input activity alone.
    bool activeDocument;
    bool documentPath;
    // Word counts are sampled only through an adapter with this flag.
    bool wordCount;
    bool textAccess;
    bool projectDetection;
    bool changeDetection;

    constexpr ApplicationCapabilities(bool activeDocument, bool documentPath, bool wordCount,
                                      bool textAccess, bool projectDetection, bool changeDetection)
        : activeDocument(activeDocument),
          documentPath(documentPath),
          wordCount(wordCount),
          textAccess(textAccess),
          projectDetection(projectDetection),
          changeDetection(changeDetection) {}

    // All six false: the focus-only and generic adapters.
    static const ApplicationCapabilities focusAndActivityOnly;
    // The active document's name only.
    static const ApplicationCapabilities documentOnly;
    // Document, path and word count: the adapters that answer scripting queries.
    static const ApplicationCapabilities documentAndWordCount;

    friend bool operator==(const ApplicationCapabilities&,
                           const ApplicationCapabilities&) = default;

    static ApplicationCapabilities decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

inline constexpr ApplicationCapabilities ApplicationCapabilities::focusAndActivityOnly{
    false, false, false, false, false, false};
inline constexpr ApplicationCapabilities ApplicationCapabilities::documentOnly{true,  false, false,
                                                                               false, false, false};
inline constexpr ApplicationCapabilities ApplicationCapabilities::documentAndWordCount{
    true, true, true, false, false, false};

}  // namespace lexmoor
