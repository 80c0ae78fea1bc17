#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tracking/ProjectResolving.h"

namespace lexmoor::fakes {

// Proposes the project the test maps to a document's path (or, without a path, its name),
// and remembers every question. Single-threaded: the engine's queue, driven by the test.
class FakeProjectResolver final : public ProjectResolving {
  public:
    struct Question {
        std::optional<std::string> documentPath;
        std::string documentName;
        std::optional<std::string> applicationID;

        friend bool operator==(const Question&, const Question&) = default;
    };

    std::optional<std::string> resolveProjectID(
        const std::optional<std::string>& documentPath, const std::string& documentName,
        const std::optional<std::string>& applicationID) override {
        questions.push_back({documentPath, documentName, applicationID});
        const auto found = projects.find(documentPath.value_or(documentName));
        if (found == projects.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    // Path (or name) to project id.
    std::map<std::string, std::string> projects;
    std::vector<Question> questions;
};

}  // namespace lexmoor::fakes
