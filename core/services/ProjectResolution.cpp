#include "services/ProjectResolution.h"

namespace lexmoor::ProjectResolution {

std::optional<std::string> effectiveProjectID(const std::optional<std::string>& documentProjectID,
                                              const std::optional<std::string>& resolvedProjectID,
                                              const std::optional<std::string>& currentProjectID,
                                              bool isManual,
                                              const std::optional<std::string>& manualProjectID) {
    if (isManual && manualProjectID) {
        return manualProjectID;
    }
    if (documentProjectID) {
        return documentProjectID;
    }
    if (resolvedProjectID) {
        return resolvedProjectID;
    }
    return currentProjectID;
}

}  // namespace lexmoor::ProjectResolution
