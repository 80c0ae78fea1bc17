#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "model/Date.h"
#include "model/HashCombine.h"

namespace lexmoor {

// One copy in a scope's backups folder, as the listing found it.
struct Backup {
    std::filesystem::path url;
    // The file's birth time, else its modification time; the distant past when neither can
    // be read.
    Date createdAt;
    std::int64_t byteSize = 0;

    // The path identifies a backup.
    std::string id() const { return url.string(); }

    friend bool operator==(const Backup&, const Backup&) = default;

    std::size_t hashValue() const {
        return HashCombiner().add(url.native()).add(createdAt).add(byteSize).value();
    }
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::Backup> {
    std::size_t operator()(const lexmoor::Backup& backup) const { return backup.hashValue(); }
};
