#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/Date.h"
#include "model/EnumTable.h"
#include "model/LexmoorError.h"
#include "model/Numeric.h"

// The strict JSON layer every record, file and wire form goes through.
//
// - Integer fields accept only JSON numbers that are whole and fit the field's width:
//   1.5, true, "1" and 70000 for a 16-bit field are refused, never narrowed.
// - Double fields accept any JSON number; writing NaN or an infinity fails.
// - Enumerations decode only from their exact stored value.
// - A missing or null optional key reads as absent; absent optionals are left out on write.
// - Unknown keys are ignored.
// - Dates are seconds since 1970 as a number (the store's form) or ISO 8601 UTC text with
//   whole seconds and "Z" (files and the wire).
// - Objects keep their keys sorted (std::map), so output is always in sorted key order.
//
// Failures throw LexmoorError::invalidData naming the path of the offending key, never the
// value (values may be a writer's document names).
namespace lexmoor::json {

using Value = nlohmann::json;

enum class DateForm { secondsSince1970, iso8601 };
enum class Style { compact, pretty };

struct Options {
    DateForm dates = DateForm::secondsSince1970;
};

inline constexpr Options kStoreOptions{DateForm::secondsSince1970};
inline constexpr Options kFileOptions{DateForm::iso8601};

// No stored or wire form nests past a dozen levels; deeper text is refused rather than
// built into a tree whose recursive dump (or destruction) could overflow the stack.
inline constexpr std::size_t kMaximumNesting = 256;
// From 2^53 on a double no longer tells which integer was written.
inline constexpr double kExactIntegerLimit = 9007199254740992.0;

// Parses JSON text. Throws invalidData for malformed text (or trailing garbage), text holding
// a NUL byte, arrays and objects nested deeper than kMaximumNesting, and a number that is not
// a whole number but reads as a whole double below 2^53 (1e-400, 1.0000000000000001): no
// writer of doubles writes one, and an integer field could not tell it from an exact one.
Value parse(std::string_view text);
// Whether a JSON number's text (as the lexer gives it) is an exact integer: every digit
// other than zero stands at or above the units once the exponent is applied ("2.0", "1e3",
// "1.5e1", "-0.0"; not "1e-400" or "1.0000000000000001").
bool isIntegerText(std::string_view number);
// Whether reading `number` as the double `value` made a whole number below 2^53 of text that
// is not one.
bool roundedIntoWholeness(std::string_view number, double value);
// Whether `value` holds arrays or objects more than `levels` deep (a scalar is 0 deep, "[]"
// one). Walks with its own stack, so any depth is safe.
bool nestsDeeperThan(const Value& value, std::size_t levels);
// Serialises; NaN and infinities never reach here because encoding refuses them.
std::string dump(const Value& value, Style style = Style::compact);

// ISO 8601 in UTC with whole seconds and "Z" (the fraction is dropped, rounding down).
// Throws invalidData for a date outside the years 0001 to 9999 or a non-finite one.
std::string formatISO8601(Date date);
// Whether a fraction of a second (".f", 1 to 9 digits) may follow the seconds. The stored
// files never write one, so they refuse it; the service's times may carry one.
enum class Fraction { refused, allowed };
// Accepts "YYYY-MM-DDTHH:MM:SS" followed by "Z" or an offset "+HH:MM" / "-HH:MM"; every field
// is range-checked and the designator alone decides the instant (no local time involved).
// Only what formatISO8601 can write back reads: year 0000, or an offset that moves the
// instant out of the years 0001 to 9999, gives no date.
std::optional<Date> parseISO8601(std::string_view text, Fraction fraction = Fraction::refused);

[[noreturn]] void fail(std::string_view path, std::string_view reason);
std::string joinPath(std::string_view path, std::string_view key);
// "path[index]", the key path of a list element.
std::string elementPath(std::string_view path, std::size_t index);

class Reader;
class Writer;

// Per-type coding. Records opt in with two members:
//   static T decodeJson(const json::Reader& reader);
//   void encodeJson(json::Writer& writer) const;
template <class T, class Enable = void>
struct Coder;

template <class T>
concept JsonRecord = requires(const T& value, const Reader& reader, Writer& writer) {
    { T::decodeJson(reader) } -> std::same_as<T>;
    value.encodeJson(writer);
};

template <class T>
T decode(const Value& value, const Options& options, std::string_view path = "$") {
    return Coder<T>::decode(value, options, path);
}

template <class T>
Value encode(const T& value, const Options& options, std::string_view path = "$") {
    return Coder<T>::encode(value, options, path);
}

// A type whose stored text is read in bulk may specialise this with
//   static std::optional<T> decode(std::string_view text, const Options& options);
// a scanner of its plain form that answers only when certain and otherwise gives absent, so
// the full parser decides and values and errors stay exactly the strict layer's.
template <class T>
struct TextShortcut {};

template <class T>
T decodeText(std::string_view text, const Options& options = kStoreOptions) {
    if constexpr (requires { TextShortcut<T>::decode(text, options); }) {
        if (auto value = TextShortcut<T>::decode(text, options)) {
            return std::move(*value);
        }
    }
    return decode<T>(parse(text), options);
}

template <class T>
std::string encodeText(const T& value, const Options& options = kStoreOptions,
                       Style style = Style::compact) {
    return dump(encode(value, options), style);
}

// Reads the keys of one JSON object.
class Reader {
  public:
    // Throws invalidData when `object` is not a JSON object.
    Reader(const Value& object, const Options& options, std::string path = "$");

    template <class T>
    T required(std::string_view key) const {
        const Value* value = find(key);
        const std::string keyPath = joinPath(path_, key);
        if (value == nullptr || value->is_null()) {
            fail(keyPath, "required key is missing or null");
        }
        return Coder<T>::decode(*value, *options_, keyPath);
    }

    template <class T>
    std::optional<T> optional(std::string_view key) const {
        const Value* value = find(key);
        if (value == nullptr || value->is_null()) {
            return std::nullopt;
        }
        return Coder<T>::decode(*value, *options_, joinPath(path_, key));
    }

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const Options& options() const { return *options_; }
    const std::string& path() const { return path_; }
    const Value& object() const { return *object_; }

  private:
    const Value* find(std::string_view key) const;

    const Value* object_;
    const Options* options_;
    std::string path_;
};

// Builds one JSON object.
class Writer {
  public:
    explicit Writer(const Options& options, std::string path = "$");

    template <class T>
    void required(std::string_view key, const T& value) {
        object_[std::string(key)] = Coder<T>::encode(value, *options_, joinPath(path_, key));
    }

    template <class T>
    void optional(std::string_view key, const std::optional<T>& value) {
        if (value) {
            required(key, *value);
        }
    }

    const Options& options() const { return *options_; }
    Value take() && { return std::move(object_); }

  private:
    Value object_ = Value::object();
    const Options* options_;
    std::string path_;
};

template <>
struct Coder<bool> {
    static bool decode(const Value& value, const Options&, std::string_view path) {
        if (!value.is_boolean()) {
            fail(path, "expected true or false");
        }
        return value.get<bool>();
    }
    static Value encode(bool value, const Options&, std::string_view) { return value; }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct Coder<T> {
    static T decode(const Value& value, const Options&, std::string_view path) {
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                return static_cast<T>(number);
            }
        } else if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            if (std::in_range<T>(number)) {
                return static_cast<T>(number);
            }
        } else if (value.is_number_float()) {
            // A whole number written with a fraction or an exponent (2.0, 1e3) is still
            // that number; 1.5 is not a whole number and is refused. Text that only rounded
            // into a whole double (1e-400) never gets here: parse refuses it. From 2^53 on
            // the double no longer tells which integer was written (9007199254740993.0 reads
            // as 2^53, and an integer too large for int64 such as -9223372036854775809
            // arrives here rounded), so it is refused rather than silently changed.
            const double number = value.get<double>();
            if (std::isfinite(number) && std::trunc(number) != number) {
                fail(path, "expected a whole number");
            }
            if (std::fabs(number) < kExactIntegerLimit) {
                if (auto exact = checkedInteger<T>(number)) {
                    return *exact;
                }
            }
        } else {
            fail(path, "expected a whole number");
        }
        fail(path, "number out of range");
    }
    static Value encode(T value, const Options&, std::string_view) { return value; }
};

template <std::floating_point T>
struct Coder<T> {
    static T decode(const Value& value, const Options&, std::string_view path) {
        if (!value.is_number()) {
            fail(path, "expected a number");
        }
        return value.get<T>();
    }
    static Value encode(T value, const Options&, std::string_view path) {
        if (!std::isfinite(value)) {
            fail(path, "cannot write a non-finite number");
        }
        return value;
    }
};

template <>
struct Coder<std::string> {
    static std::string decode(const Value& value, const Options&, std::string_view path) {
        if (!value.is_string()) {
            fail(path, "expected a string");
        }
        return value.get<std::string>();
    }
    static Value encode(const std::string& value, const Options&, std::string_view) {
        return value;
    }
};

template <>
struct Coder<Date> {
    static Date decode(const Value& value, const Options& options, std::string_view path);
    static Value encode(Date value, const Options& options, std::string_view path);
};

template <TextEnum E>
struct Coder<E> {
    static E decode(const Value& value, const Options&, std::string_view path) {
        if (value.is_string()) {
            if (auto result = enumFromRaw<E>(value.get_ref<const std::string&>())) {
                return *result;
            }
        }
        fail(path, "not one of the stored values");
    }
    static Value encode(E value, const Options&, std::string_view) {
        return std::string(rawValue(value));
    }
};

template <IntegerEnum E>
struct Coder<E> {
    static E decode(const Value& value, const Options& options, std::string_view path) {
        if (value.is_number_integer() || value.is_number_unsigned()) {
            const auto raw = Coder<std::int64_t>::decode(value, options, path);
            if (std::in_range<int>(raw)) {
                if (auto result = enumFromRaw<E>(static_cast<int>(raw))) {
                    return *result;
                }
            }
        }
        fail(path, "not one of the stored values");
    }
    static Value encode(E value, const Options&, std::string_view) { return rawValue(value); }
};

template <JsonRecord T>
struct Coder<T> {
    static T decode(const Value& value, const Options& options, std::string_view path) {
        return T::decodeJson(Reader(value, options, std::string(path)));
    }
    static Value encode(const T& value, const Options& options, std::string_view path) {
        Writer writer(options, std::string(path));
        value.encodeJson(writer);
        return std::move(writer).take();
    }
};

template <class T>
struct Coder<std::vector<T>> {
    static std::vector<T> decode(const Value& value, const Options& options,
                                 std::string_view path) {
        if (!value.is_array()) {
            fail(path, "expected an array");
        }
        std::vector<T> result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            result.push_back(Coder<T>::decode(value[i], options, elementPath(path, i)));
        }
        return result;
    }
    static Value encode(const std::vector<T>& values, const Options& options,
                        std::string_view path) {
        Value array = Value::array();
        for (std::size_t i = 0; i < values.size(); ++i) {
            array.push_back(Coder<T>::encode(values[i], options, elementPath(path, i)));
        }
        return array;
    }
};

template <class T>
struct Coder<std::map<std::string, T>> {
    static std::map<std::string, T> decode(const Value& value, const Options& options,
                                           std::string_view path) {
        if (!value.is_object()) {
            fail(path, "expected an object");
        }
        std::map<std::string, T> result;
        for (const auto& [key, element] : value.items()) {
            result.emplace(key, Coder<T>::decode(element, options, joinPath(path, key)));
        }
        return result;
    }
    static Value encode(const std::map<std::string, T>& values, const Options& options,
                        std::string_view path) {
        Value object = Value::object();
        for (const auto& [key, element] : values) {
            object[key] = Coder<T>::encode(element, options, joinPath(path, key));
        }
        return object;
    }
};

}  // namespace lexmoor::json
