#pragma once

#include <optional>
#include <string>

namespace lexmoor {

// The name a writer goes by: the pen name, unless it is absent or empty (a cleared field in the
// profile editor is stored as the empty text), else the display name. Every place that picks a
// writer's name picks it here, so none shows a blank where another shows the display name.
inline const std::string& writerName(const std::optional<std::string>& penName,
                                     const std::string& displayName) {
    return penName && !penName->empty() ? *penName : displayName;
}

}  // namespace lexmoor
