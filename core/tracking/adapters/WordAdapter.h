#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracking/adapters/AppleScriptAdapter.h"

namespace lexmoor {

// Microsoft Word: the active document with its word and character counts, and the list of
// open documents, read through scripts. The texts are an interface with Word and must stay
// byte for byte.
class WordAdapter final : public AppleScriptAdapter {
  public:
    static constexpr std::string_view activeDocumentScript =
        "tell application \"Microsoft Word\"\n"
        "    if (count of documents) is 0 then return \"NO_DOC\"\n"
        "    set d to active document\n"
        "    set dName to name of d\n"
        "    set dPath to full name of d\n"
        "    set wc to compute statistics d statistic statistic words\n"
        "    set cc to compute statistics d statistic statistic characters\n"
        "    return dName & \"|||\" & dPath & \"|||\" & (wc as string) & \"|||\" & (cc as "
        "string)\n"
        "end tell";

    static constexpr std::string_view openDocumentsScript =
        "tell application \"Microsoft Word\"\n"
        "    set output to \"\"\n"
        "    repeat with d in documents\n"
        "        set output to output & (name of d) & \"|||\" & (full name of d) & linefeed\n"
        "    end repeat\n"
        "    return output\n"
        "end tell";

    // Sent by the diagnostics report: "NO_DOC" or the word count.
    static constexpr std::string_view probeScript =
        "tell application \"Microsoft Word\"\n"
        "    if (count of documents) is 0 then return \"NO_DOC\"\n"
        "    set d to active document\n"
        "    return (compute statistics d statistic statistic words) as string\n"
        "end tell";

    WordAdapter(std::string bundleIdentifier, std::shared_ptr<ScriptExecuting> executor)
        : AppleScriptAdapter(std::move(bundleIdentifier), AdapterType::word,
                             ApplicationCapabilities::documentAndWordCount, std::move(executor)) {}

    std::optional<ActiveDocumentInfo> activeDocument() const override;
    std::vector<ActiveDocumentInfo> openDocuments() const override;

    // Name and path; with `includeStats` also words, characters and (from a fifth field)
    // pages.
    static std::optional<ActiveDocumentInfo> parseDocumentLine(std::string_view line,
                                                               bool includeStats);
};

}  // namespace lexmoor
