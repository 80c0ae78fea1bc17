#pragma once

#include <optional>
#include <string>

namespace lexmoor::ProjectResolution {

// The project a session gets: the manual project when the session is manual and has one,
// else the document's project, else the resolved one, else the current one.
std::optional<std::string> effectiveProjectID(const std::optional<std::string>& documentProjectID,
                                              const std::optional<std::string>& resolvedProjectID,
                                              const std::optional<std::string>& currentProjectID,
                                              bool isManual,
                                              const std::optional<std::string>& manualProjectID);

}  // namespace lexmoor::ProjectResolution
