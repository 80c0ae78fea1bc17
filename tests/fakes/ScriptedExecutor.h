#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tracking/scripting/ScriptError.h"
#include "tracking/scripting/ScriptExecuting.h"

namespace lexmoor::fakes {

// Answers each script text as the test scripted it, or throws the scripted error; a text it
// does not know answers with no result. Remembers every text sent.
class ScriptedExecutor final : public ScriptExecuting {
  public:
    using Answer = std::variant<std::optional<std::string>, ScriptError>;

    std::optional<std::string> execute(const std::string& script) override {
        sent.push_back(script);
        const auto found = answers.find(script);
        if (found == answers.end()) {
            return std::nullopt;
        }
        if (const auto* error = std::get_if<ScriptError>(&found->second)) {
            throw *error;
        }
        return std::get<std::optional<std::string>>(found->second);
    }

    std::map<std::string, Answer> answers;
    std::vector<std::string> sent;
};

}  // namespace lexmoor::fakes
