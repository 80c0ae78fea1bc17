#include "store/SQLValue.h"

#include <string_view>

#include "model/NumberText.h"
#include "model/Numeric.h"

namespace lexmoor {
namespace {

// A single leading "+" is accepted as a sign; from_chars itself only knows "-".
std::string_view withoutPlusSign(std::string_view text) {
    if (text.size() >= 2 && text[0] == '+' && text[1] != '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    return text;
}

std::optional<std::int64_t> integerFromText(std::string_view text) {
    text = withoutPlusSign(text);
    const std::string_view digits = (!text.empty() && text[0] == '-') ? text.substr(1) : text;
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return text::toInteger(text);
}

}  // namespace

SQLValue SQLValue::date(std::optional<Date> value) {
    return value ? real(value->secondsSince1970()) : null();
}

std::optional<std::int64_t> SQLValue::intValue() const {
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        return integerFromText(*text);
    }
    return int64Value();
}

std::optional<std::int64_t> SQLValue::int64Value() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return *integer;
    }
    if (const auto* real = std::get_if<double>(&storage_)) {
        return checkedInteger<std::int64_t>(*real);
    }
    return std::nullopt;
}

std::optional<double> SQLValue::doubleValue() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return static_cast<double>(*integer);
    }
    if (const auto* real = std::get_if<double>(&storage_)) {
        return *real;
    }
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        return text::toDouble(withoutPlusSign(*text));
    }
    return std::nullopt;
}

std::optional<std::string> SQLValue::stringValue() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return text::fromInteger(*integer);
    }
    if (const auto* real = std::get_if<double>(&storage_)) {
        std::string result = text::fromDouble(*real);
        // Shortest form drops ".0" from whole numbers; keep it so a real reads as one.
        if (result.find_first_of(".eEn") == std::string::npos) {
            result += ".0";
        }
        return result;
    }
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        return *text;
    }
    return std::nullopt;
}

std::optional<bool> SQLValue::boolValue() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return *integer != 0;
    }
    if (const auto* real = std::get_if<double>(&storage_)) {
        return *real != 0.0;
    }
    return std::nullopt;
}

std::optional<Date> SQLValue::dateValue() const {
    if (const auto* integer = std::get_if<std::int64_t>(&storage_)) {
        return Date(static_cast<double>(*integer));
    }
    if (const auto* real = std::get_if<double>(&storage_)) {
        return Date(*real);
    }
    return std::nullopt;
}

std::optional<SQLValue::Bytes> SQLValue::dataValue() const {
    if (const auto* text = std::get_if<std::string>(&storage_)) {
        return Bytes(text->begin(), text->end());
    }
    if (const auto* bytes = std::get_if<Bytes>(&storage_)) {
        return *bytes;
    }
    return std::nullopt;
}

}  // namespace lexmoor
