#pragma once

#include <optional>
#include <string>

namespace lexmoor {

// Proposes a project for a document the engine resolves.
class ProjectResolving {
  public:
    virtual ~ProjectResolving() = default;
    virtual std::optional<std::string> resolveProjectID(
        const std::optional<std::string>& documentPath, const std::string& documentName,
        const std::optional<std::string>& applicationID) = 0;
};

}  // namespace lexmoor
