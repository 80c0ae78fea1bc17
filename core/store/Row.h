#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"
#include "store/SQLValue.h"

namespace lexmoor {

// One result row: column name to value. A missing column reads like a NULL everywhere, so
// row mappers can fall back per column without checking which columns came back.
class Row {
  public:
    using Storage = std::map<std::string, SQLValue, std::less<>>;

    Row() = default;
    explicit Row(Storage storage) : storage_(std::move(storage)) {}

    const Storage& storage() const noexcept { return storage_; }

    // The stored value, or a null value when the column is missing.
    const SQLValue& operator[](std::string_view column) const;

    // (`int`, `double` and `bool` are keywords, hence the underscores.)
    std::optional<std::int64_t> int_(std::string_view column) const {
        return (*this)[column].intValue();
    }
    // Unlike int_, a text column gives absent.
    std::optional<std::int64_t> int64(std::string_view column) const {
        return (*this)[column].int64Value();
    }
    std::optional<double> double_(std::string_view column) const {
        return (*this)[column].doubleValue();
    }
    std::optional<std::string> string(std::string_view column) const {
        return (*this)[column].stringValue();
    }
    std::optional<bool> bool_(std::string_view column) const { return (*this)[column].boolValue(); }
    std::optional<Date> date(std::string_view column) const { return (*this)[column].dateValue(); }
    std::optional<SQLValue::Bytes> data(std::string_view column) const {
        return (*this)[column].dataValue();
    }
    // True when the column exists and is not NULL.
    bool hasValue(std::string_view column) const { return !(*this)[column].isNull(); }
    // The names in the row, in no defined order.
    std::vector<std::string> columnNames() const;

    // Decodes the column's text (integers and reals as their text form) as JSON; absent when
    // the column is a blob, null or missing, or when decoding fails.
    template <class T>
    std::optional<T> decodeJSON(std::string_view column,
                                const json::Options& options = json::kStoreOptions) const {
        const SQLValue& value = (*this)[column];
        if (value.kind() == SQLValue::Kind::blob) {
            return std::nullopt;
        }
        const std::optional<std::string> text = value.stringValue();
        if (!text) {
            return std::nullopt;
        }
        try {
            return json::decodeText<T>(*text, options);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

  private:
    Storage storage_;
};

}  // namespace lexmoor
