#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/DateProviding.h"
#include "model/EnumTable.h"
#include "model/Uuid.h"
#include "store/Row.h"

// The lenient per-column fallbacks every repository's row mapper shares: reading stored data
// never fails, an unreadable column takes its column's default.
namespace lexmoor::rowmap {

// A row without a readable identifier gets a fresh one (so it differs at every read).
inline std::string idOrNew(const Row& row, std::string_view column = "id") {
    if (auto id = row.string(column)) {
        return *id;
    }
    return makeUUIDString();
}

// A required point in time that cannot be read becomes the time of reading on the reader's
// clock (asked only then).
inline Date dateOrNow(const Row& row, std::string_view column, const DateProviding& clock) {
    if (auto date = row.date(column)) {
        return *date;
    }
    return clock.now();
}

inline std::string stringOr(const Row& row, std::string_view column, std::string_view fallback) {
    if (auto text = row.string(column)) {
        return *text;
    }
    return std::string(fallback);
}

// A null or unknown stored text gives the column's fallback case.
template <TextEnum E>
E enumOr(const Row& row, std::string_view column, E fallback) {
    if (auto text = row.string(column)) {
        if (auto value = enumFromRaw<E>(*text)) {
            return *value;
        }
    }
    return fallback;
}

// An optional enumeration column: absent for null or an unknown text.
template <TextEnum E>
std::optional<E> optionalEnum(const Row& row, std::string_view column) {
    if (auto text = row.string(column)) {
        return enumFromRaw<E>(*text);
    }
    return std::nullopt;
}

// A JSON column that is null, malformed or of the wrong shape reads as the empty value.
template <class T>
T jsonOrEmpty(const Row& row, std::string_view column) {
    return row.decodeJSON<T>(column).value_or(T{});
}

}  // namespace lexmoor::rowmap
