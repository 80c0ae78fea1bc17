#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/EnumTable.h"
#include "model/Json.h"

namespace lexmoor {

// The writer identity as published: the title with its archetype, time-of-day band and symbol,
// and the DNA's name and seed. Stored in the community file inside the user's own profile,
// uploaded to the service, and read back from its profile replies. Every field may be absent.
struct PublicIdentity {
    // The keys of the JSON object. They are matched exactly as written everywhere the object
    // is read, also inside service replies whose other keys go through the snake_case to
    // camelCase conversion: "time_of_day" is the key, "timeOfDay" matches nothing.
    enum class CodingKeys { title, archetype, symbol, seed, timeOfDay, dnaName };

    std::optional<std::string> title{};
    // Raw value of the title's archetype, e.g. "marathoner".
    std::optional<std::string> archetype{};
    // Raw value of the time-of-day band: "dawn", "morning", "afternoon", "evening", "night".
    std::optional<std::string> timeOfDay{};
    // System symbol name drawn beside the title; screens fall back to "flame.fill".
    std::optional<std::string> symbol{};
    std::optional<std::string> dnaName{};
    // Carried with all 64 bits: values above 2^53 are written and read exactly.
    std::optional<std::uint64_t> seed{};

    // The body of the identity upload: only the present fields, texts as strings and the seed
    // as an unsigned number. An identity with nothing present gives an empty object.
    json::Value serverPayload() const;

    friend bool operator==(const PublicIdentity&, const PublicIdentity&) = default;

    // Any subset of the six keys reads; a value of another JSON type, or a seed that is not a
    // whole number from 0 to 2^64 - 1, fails the read.
    static PublicIdentity decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

template <>
struct EnumTable<PublicIdentity::CodingKeys> {
    using Key = PublicIdentity::CodingKeys;
    static constexpr std::array entries{
        EnumEntry<Key>{Key::title, "title", "title"},
        EnumEntry<Key>{Key::archetype, "archetype", "archetype"},
        EnumEntry<Key>{Key::symbol, "symbol", "symbol"},
        EnumEntry<Key>{Key::seed, "seed", "seed"},
        EnumEntry<Key>{Key::timeOfDay, "time_of_day", "time_of_day"},
        EnumEntry<Key>{Key::dnaName, "dna_name", "dna_name"},
    };
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::PublicIdentity> {
    std::size_t operator()(const lexmoor::PublicIdentity& value) const noexcept;
};
