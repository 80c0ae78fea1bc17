#include "model/LexmoorError.h"

namespace lexmoor {

LexmoorError::LexmoorError(Case errorCase, std::string message)
    : case_(errorCase), message_(std::move(message)) {
    description_.reserve(prefix(case_).size() + message_.size());
    description_.append(prefix(case_)).append(message_);
}

std::string_view LexmoorError::prefix(Case errorCase) noexcept {
    switch (errorCase) {
        case Case::databaseUnavailable:
            return "Database unavailable: ";
        case Case::databaseCorrupt:
            return "Database corrupt: ";
        case Case::notFound:
            return "Not found: ";
        case Case::invalidData:
            return "Invalid data: ";
        case Case::migrationFailed:
            return "Migration failed: ";
        case Case::permissionDenied:
            return "Permission denied: ";
        case Case::integrationUnavailable:
            return "Integration unavailable: ";
        case Case::exportFailed:
            return "Export failed: ";
        case Case::importFailed:
            return "Import failed: ";
        case Case::unsupported:
            return "Unsupported: ";
    }
    return "";
}

}  // namespace lexmoor
