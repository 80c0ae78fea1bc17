#include "tracking/adapters/WordAdapter.h"

#include "tracking/scripting/ScriptError.h"

namespace lexmoor {

std::optional<ActiveDocumentInfo> WordAdapter::activeDocument() const {
    const auto line = readDocumentLine(activeDocumentScript, "Word");
    if (!line) {
        return std::nullopt;
    }
    return parseDocumentLine(*line, true);
}

std::vector<ActiveDocumentInfo> WordAdapter::openDocuments() const {
    if (!isApplicationRunning()) {
        return {};
    }
    std::optional<std::string> answer;
    try {
        answer = executor().execute(std::string(openDocumentsScript));
    } catch (const ScriptError&) {
        return {};
    }
    if (!answer) {
        return {};
    }
    std::vector<ActiveDocumentInfo> documents;
    std::string_view rest = *answer;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        if (auto document = parseDocumentLine(line, false)) {
            documents.push_back(std::move(*document));
        }
    }
    return documents;
}

std::optional<ActiveDocumentInfo> WordAdapter::parseDocumentLine(std::string_view line,
                                                                 bool includeStats) {
    return parseDocumentFields(line, includeStats, includeStats);
}

}  // namespace lexmoor
