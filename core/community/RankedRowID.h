#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/NumberText.h"

namespace lexmoor {

// A board row's identity: its user name, or "#" and its rank for a row without one.
inline std::string rankedRowID(const std::optional<std::string>& username, std::int64_t rank) {
    if (username) {
        return *username;
    }
    // Built by appending: g++ 12 at -O3 misreads `"#" + text` as a buffer overflow.
    std::string id(1, '#');
    id.append(text::fromInteger(rank));
    return id;
}

}  // namespace lexmoor
