#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tracking/adapters/AppleScriptAdapter.h"

namespace lexmoor {

// Apple Pages: the front document with its word and character counts, read through a script.
// The texts are an interface with Pages and must stay byte for byte.
class PagesAdapter final : public AppleScriptAdapter {
  public:
    static constexpr std::string_view activeDocumentScript =
        "tell application \"Pages\"\n"
        "    if (count of documents) is 0 then return \"NO_DOC\"\n"
        "    set d to front document\n"
        "    set dName to name of d\n"
        "    set dPath to \"\"\n"
        "    try\n"
        "        set dPath to POSIX path of (file of d as alias)\n"
        "    end try\n"
        "    set wc to count of words of body text of d\n"
        "    set cc to count of characters of body text of d\n"
        "    return dName & \"|||\" & dPath & \"|||\" & (wc as string) & \"|||\" & (cc as "
        "string)\n"
        "end tell";

    // Sent by the diagnostics report: "NO_DOC" or the word count.
    static constexpr std::string_view probeScript =
        "tell application \"Pages\"\n"
        "    if (count of documents) is 0 then return \"NO_DOC\"\n"
        "    return (count of words of body text of front document) as string\n"
        "end tell";

    PagesAdapter(std::string bundleIdentifier, std::shared_ptr<ScriptExecuting> executor)
        : AppleScriptAdapter(std::move(bundleIdentifier), AdapterType::pages,
                             ApplicationCapabilities::documentAndWordCount, std::move(executor)) {}

    std::optional<ActiveDocumentInfo> activeDocument() const override;

    // Name, path, words and characters; Pages reports no page count.
    static std::optional<ActiveDocumentInfo> parseDocumentLine(std::string_view line);
};

}  // namespace lexmoor
