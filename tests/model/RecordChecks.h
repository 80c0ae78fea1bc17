#pragma once

// Shared checks for plain records: the JSON table every record runs (both date forms) and
// the "change each field in turn" equality (and hash) table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/Json.h"
#include "model/LexmoorError.h"

namespace lexmoor::records {

// A case the generated table can't state: `edit` alters the full record's JSON object as the
// coder in use writes it (a nested value, a value another key must read as, ...). With
// `expect`, the object must read as the full record changed by `expect`; without it, reading
// must fail.
template <class T>
struct JsonEdit {
    std::string name;  // letters and digits only: it becomes part of the test's name
    std::function<void(json::Value&)> edit;
    // Written `{}`: g++ 12 stops with an internal error on `= std::nullopt` here.
    std::optional<std::function<void(T&)>> expect{};
};

// What a record's JSON form must satisfy. Every field of these records is a JSON key spelled
// as the field, so `required` + `optional` also name every field.
template <class T>
struct JsonShape {
    T full;     // every optional field present
    T minimal;  // every optional field absent
    std::vector<std::string> required{};
    std::vector<std::string> optional{};
    // Keys holding an enumeration's stored value.
    std::vector<std::string> enums{};
    // Integer keys by width: each takes its width's whole range and nothing beyond it.
    std::vector<std::string> int64s{};
    std::vector<std::string> int32s{};
    // Further values that must fail the whole record (a number in a string map, ...).
    std::vector<std::pair<std::string, json::Value>> rejected{};
    // Edits of the full record's object, for what neither list above can say.
    std::vector<JsonEdit<T>> edits{};
};

template <class T>
std::set<std::string> fieldNames(const JsonShape<T>& shape) {
    std::set<std::string> names(shape.required.begin(), shape.required.end());
    names.insert(shape.optional.begin(), shape.optional.end());
    return names;
}

// One row of a record's JSON table; `check` runs under the coder options it is given.
struct JsonCase {
    std::string name;
    std::function<void(const json::Options&)> check;
};

class RecordJson : public ::testing::TestWithParam<JsonCase> {};

// Every record's JSON table runs under both date forms: seconds since 1970 (the store) and
// ISO 8601 text (export and community files). Each test executable that instantiates
// RecordJson defines its one test with this.
inline void checkUnderBothCoders(const JsonCase& row) {
    {
        SCOPED_TRACE("store options");
        row.check(json::kStoreOptions);
    }
    {
        SCOPED_TRACE("file options");
        row.check(json::kFileOptions);
    }
}

inline void PrintTo(const JsonCase& row, std::ostream* out) {
    *out << row.name;
}

inline std::string jsonCaseName(const ::testing::TestParamInfo<JsonCase>& info) {
    return info.param.name;
}

inline std::set<std::string> keysOf(const json::Value& object) {
    std::set<std::string> keys;
    for (const auto& item : object.items()) {
        keys.insert(item.key());
    }
    return keys;
}

// Decodes and encodes again: a field the reader lost or invented shows in the result.
template <class T>
json::Value reencode(const json::Value& object, const json::Options& options) {
    return json::encode(json::decode<T>(object, options), options);
}

template <class T>
std::vector<JsonCase> jsonCases(const JsonShape<T>& shape) {
    std::vector<JsonCase> cases;
    const auto withKey = [](const json::Value& object, const std::string& key,
                            const json::Value& value) {
        json::Value changed = object;
        changed[key] = value;
        return changed;
    };
    const auto withoutKey = [](const json::Value& object, const std::string& key) {
        json::Value changed = object;
        changed.erase(key);
        return changed;
    };
    // Each failing case edits the full record as written by the coder in use, so the object is
    // valid under that coder but for the one edit.
    const auto failsWith = [&shape](std::function<json::Value(const json::Value&)> edit) {
        return [full = shape.full, edit](const json::Options& options) {
            const json::Value object = edit(json::encode(full, options));
            EXPECT_THROW(json::decode<T>(object, options), LexmoorError) << json::dump(object);
        };
    };

    cases.push_back({"RoundTripWithEveryField", [shape](const json::Options& options) {
                         const json::Value object = json::encode(shape.full, options);
                         EXPECT_EQ(keysOf(object), fieldNames(shape));
                         EXPECT_EQ(json::decode<T>(object, options), shape.full);
                         const std::string text = json::encodeText(shape.full, options);
                         EXPECT_EQ(json::decodeText<T>(text, options), shape.full);
                     }});
    cases.push_back({"RoundTripWithoutOptionals", [shape](const json::Options& options) {
                         const json::Value object = json::encode(shape.minimal, options);
                         const std::set<std::string> required(shape.required.begin(),
                                                              shape.required.end());
                         EXPECT_EQ(keysOf(object), required);
                         EXPECT_EQ(json::decode<T>(object, options), shape.minimal);
                     }});
    cases.push_back({"UnknownKeysIgnored", [shape, withKey](const json::Options& options) {
                         const json::Value object =
                             withKey(json::encode(shape.full, options), "unknownKey",
                                     json::parse(R"({"a":[1,null]})"));
                         EXPECT_EQ(json::decode<T>(object, options), shape.full);
                     }});
    for (const std::string& key : shape.optional) {
        // Missing and null both read as absent, and nothing else changes.
        cases.push_back(
            {"OptionalMissing_" + key, [shape, key, withoutKey](const json::Options& options) {
                 const json::Value object = withoutKey(json::encode(shape.full, options), key);
                 EXPECT_EQ(reencode<T>(object, options), object);
             }});
        cases.push_back({"OptionalNull_" + key,
                         [shape, key, withKey, withoutKey](const json::Options& options) {
                             const json::Value full = json::encode(shape.full, options);
                             EXPECT_EQ(reencode<T>(withKey(full, key, nullptr), options),
                                       withoutKey(full, key));
                         }});
    }
    for (const std::string& key : shape.required) {
        cases.push_back({"RequiredMissing_" + key, failsWith([key, withoutKey](const auto& o) {
                             return withoutKey(o, key);
                         })});
        cases.push_back({"RequiredNull_" + key, failsWith([key, withKey](const auto& o) {
                             return withKey(o, key, nullptr);
                         })});
    }
    for (const std::string& key : fieldNames(shape)) {
        // A string where anything else is expected, and a number where a string is.
        cases.push_back({"WrongType_" + key, failsWith([key, withKey](const auto& o) {
                             return withKey(o, key,
                                            o[key].is_string() ? json::Value(7) : json::Value("7"));
                         })});
    }
    for (const std::string& key : shape.enums) {
        cases.push_back({"UnknownEnum_" + key, failsWith([key, withKey](const auto& o) {
                             return withKey(o, key, "notAStoredValue");
                         })});
        // Stored values are matched with their letter case.
        cases.push_back({"EnumLetterCase_" + key, failsWith([key, withKey](const auto& o) {
                             std::string raw = o[key].template get<std::string>();
                             raw[0] = static_cast<char>(
                                 std::toupper(static_cast<unsigned char>(raw[0])));
                             return withKey(o, key, raw);
                         })});
    }
    struct IntegerValue {
        const char* label;
        const char* text;
    };
    const auto addIntegerCases = [&](const std::vector<std::string>& keys,
                                     std::vector<IntegerValue> accepted,
                                     std::vector<IntegerValue> refused) {
        for (const std::string& key : keys) {
            for (const IntegerValue& value : accepted) {
                cases.push_back({std::string("Integer") + value.label + "_" + key,
                                 [shape, key, value, withKey](const json::Options& options) {
                                     const json::Value object =
                                         withKey(json::encode(shape.full, options), key,
                                                 json::parse(value.text));
                                     EXPECT_EQ(reencode<T>(object, options), object);
                                 }});
            }
            for (const IntegerValue& value : refused) {
                cases.push_back({std::string("Integer") + value.label + "_" + key,
                                 failsWith([key, value, withKey](const auto& o) {
                                     return withKey(o, key, json::parse(value.text));
                                 })});
            }
        }
    };
    addIntegerCases(shape.int64s,
                    {{"Lowest", "-9223372036854775808"}, {"Highest", "9223372036854775807"}},
                    {{"BelowRange", "-9223372036854775809"},
                     {"AboveRange", "9223372036854775808"},
                     {"Fraction", "1.5"}});
    addIntegerCases(
        shape.int32s, {{"Lowest", "-2147483648"}, {"Highest", "2147483647"}},
        {{"BelowRange", "-2147483649"}, {"AboveRange", "2147483648"}, {"Fraction", "1.5"}});
    for (std::size_t i = 0; i < shape.rejected.size(); ++i) {
        const auto& [key, value] = shape.rejected[i];
        cases.push_back(
            {"Rejects_" + key + "_" + std::to_string(i),
             failsWith([key, value, withKey](const auto& o) { return withKey(o, key, value); })});
    }
    for (const JsonEdit<T>& edit : shape.edits) {
        // Read through text, as stored records are.
        cases.push_back(
            {"Edit_" + edit.name, [full = shape.full, edit](const json::Options& options) {
                 json::Value object = json::encode(full, options);
                 edit.edit(object);
                 const std::string text = json::dump(object);
                 if (!edit.expect) {
                     EXPECT_THROW(json::decodeText<T>(text, options), LexmoorError) << text;
                     return;
                 }
                 T expected = full;
                 (*edit.expect)(expected);
                 EXPECT_EQ(json::decodeText<T>(text, options), expected) << text;
             }});
    }
    return cases;
}

// One change of one field; several changes may name the same field (for an optional:
// present against absent, and a different value).
template <class T>
struct FieldChange {
    std::string field;
    std::function<void(T&)> apply;
};

// Records that unordered containers key on carry a std::hash specialisation.
template <class T>
concept Hashable = requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

// Each change alone must make the record unequal to `base` and, for a hashable record, give it
// another hash; the changes must touch every field named in `fields`. So a field left out of
// operator==, out of the hash or out of the table shows.
template <class T>
void expectEachFieldChangeBreaksEquality(const T& base, const std::set<std::string>& fields,
                                         const std::vector<FieldChange<T>>& changes) {
    T copy = base;
    EXPECT_TRUE(copy == base);
    if constexpr (Hashable<T>) {
        EXPECT_EQ(std::hash<T>{}(copy), std::hash<T>{}(base));
    }
    std::set<std::string> changed;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const auto& change = changes[i];
        SCOPED_TRACE(change.field + " (change " + std::to_string(i) + ")");
        T other = base;
        change.apply(other);
        EXPECT_FALSE(other == base);
        EXPECT_FALSE(base == other);
        EXPECT_TRUE(other != base);
        if constexpr (Hashable<T>) {
            EXPECT_NE(std::hash<T>{}(other), std::hash<T>{}(base));
        }
        changed.insert(change.field);
    }
    EXPECT_EQ(changed, fields);
}

}  // namespace lexmoor::records
