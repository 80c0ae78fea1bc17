#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/Json.h"
#include "model/LexmoorError.h"

namespace lexmoor {

// The store's JSON columns (event metadata, application configuration, a session's time
// ranges, the settings row): dates as seconds since 1970, compact output. Reading a column
// never fails and writing one never throws: unreadable stored data falls back at the caller.
namespace JSONCoding {

// Malformed JSON or a value of the wrong shape gives absent.
template <class T>
std::optional<T> decodeView(std::string_view text) {
    try {
        return json::decodeText<T>(text, json::kStoreOptions);
    } catch (const LexmoorError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// As decodeView; absent text gives absent too.
template <class T>
std::optional<T> decode(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    return decodeView<T>(*text);
}

// The value's JSON text, or "null" when it cannot be written (a non-finite number).
template <class T>
std::string encodeString(const T& value) {
    try {
        return json::encodeText(value, json::kStoreOptions);
    } catch (const LexmoorError&) {
        return "null";
    } catch (const nlohmann::json::exception&) {
        return "null";
    }
}

}  // namespace JSONCoding
}  // namespace lexmoor
