#include "tracking/adapters/PagesAdapter.h"

namespace lexmoor {

std::optional<ActiveDocumentInfo> PagesAdapter::activeDocument() const {
    const auto line = readDocumentLine(activeDocumentScript, "Pages");
    if (!line) {
        return std::nullopt;
    }
    return parseDocumentLine(*line);
}

std::optional<ActiveDocumentInfo> PagesAdapter::parseDocumentLine(std::string_view line) {
    return parseDocumentFields(line, true, false);
}

}  // namespace lexmoor
