#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/Json.h"
#include "model/LexmoorError.h"

// Shared table helpers for the record tests: the JSON reading cases and the "change each field"
// equality check.
namespace lexmoor::test {

// One way to alter a record, named after the field it changes.
template <class T>
struct FieldChange {
    std::string field;
    std::function<void(T&)> apply;
};

// Each change must make the record unequal to `base` and, since hashing must cover every field
// too, give it another hash.
template <class T>
void expectEachChangeUnequal(const T& base, const std::vector<FieldChange<T>>& changes) {
    const std::hash<T> hash;
    const T copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(hash(copy), hash(base));
    for (const auto& change : changes) {
        SCOPED_TRACE(change.field);
        T changed = base;
        change.apply(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_NE(hash(changed), hash(base));
    }
}

// One reading case: the full record is encoded, `edit` alters its JSON object, and the object
// is read back. `expect` says how the result differs from the full record; without it the
// read must fail.
template <class T>
struct JsonCase {
    std::string name;
    std::function<void(json::Value&)> edit;
    std::optional<std::function<void(T&)>> expect;

    friend void PrintTo(const JsonCase& value, std::ostream* out) { *out << value.name; }
};

template <class T>
JsonCase<T> roundTrip() {
    return {"roundTrip", [](json::Value&) {}, [](T&) {}};
}

template <class T>
JsonCase<T> unknownKeyIgnored() {
    return {"unknownKeyIgnored",
            [](json::Value& object) {
                object["someLaterKey"] = json::Value{{"nested", 1}};
            },
            [](T&) {}};
}

// A missing key and a null both give an absent field.
template <class T>
std::vector<JsonCase<T>> optionalKey(const std::string& key, std::function<void(T&)> reset) {
    return {{"missing_" + key, [key](json::Value& object) { object.erase(key); }, reset},
            {"null_" + key, [key](json::Value& object) { object[key] = nullptr; }, reset}};
}

// A missing key and a null both fail the whole record.
template <class T>
std::vector<JsonCase<T>> requiredKey(const std::string& key) {
    return {{"missing_" + key, [key](json::Value& object) { object.erase(key); }, std::nullopt},
            {"null_" + key, [key](json::Value& object) { object[key] = nullptr; }, std::nullopt}};
}

// The key holding `value` fails the whole record.
template <class T>
JsonCase<T> rejectedValue(const std::string& name, const std::string& key, json::Value value) {
    return {name, [key, value](json::Value& object) { object[key] = value; }, std::nullopt};
}

template <class T>
std::vector<JsonCase<T>> joinCases(std::vector<std::vector<JsonCase<T>>> groups) {
    std::vector<JsonCase<T>> all;
    for (auto& group : groups) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

// Runs every case under both coders: the store's (seconds since 1970) and the files' (ISO
// 8601). Dates in the full record are whole seconds so both forms keep them exactly.
template <class T>
class JsonCaseTest : public ::testing::TestWithParam<std::tuple<JsonCase<T>, json::DateForm>> {
  public:
    void check(const T& full) const {
        const auto& [jsonCase, dates] = this->GetParam();
        const json::Options options{dates};
        json::Value object = json::encode(full, options);
        jsonCase.edit(object);
        const std::string text = json::dump(object);
        if (!jsonCase.expect) {
            EXPECT_THROW(json::decodeText<T>(text, options), LexmoorError);
            return;
        }
        T expected = full;
        (*jsonCase.expect)(expected);
        EXPECT_EQ(json::decodeText<T>(text, options), expected);
    }

    static auto cases(std::vector<JsonCase<T>> list) {
        return ::testing::Combine(
            ::testing::ValuesIn(std::move(list)),
            ::testing::Values(json::DateForm::secondsSince1970, json::DateForm::iso8601));
    }

    static std::string name(
        const ::testing::TestParamInfo<std::tuple<JsonCase<T>, json::DateForm>>& info) {
        const auto& [jsonCase, dates] = info.param;
        return jsonCase.name +
               (dates == json::DateForm::secondsSince1970 ? "_storeCoder" : "_fileCoder");
    }
};

// The keys of an encoded object.
inline std::set<std::string> keysOf(const json::Value& object) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.insert(key);
    }
    return keys;
}

}  // namespace lexmoor::test
