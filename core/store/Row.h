#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/Json.h"
#include "store/JSONCoding.h"
#include "store/SQLValue.h"

namespace lexmoor {

// One result row: column name to value. A missing column reads like a NULL everywhere, so
// row mappers can fall back per column without checking which columns came back.
//
// The rows of one query share one list of column names; each row holds only its values, so
// reading thousands of rows does not allocate a name per value.
class Row {
  public:
    // Column name to value, for rows built by hand.
    using Storage = std::map<std::string, SQLValue, std::less<>>;
    using Columns = std::shared_ptr<const std::vector<std::string>>;

    Row() = default;
    explicit Row(const Storage& storage);
    // One value per name, in the same order. Of two columns with one name the later wins.
    Row(Columns columns, std::vector<SQLValue> values);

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
    // The values by position, in the order of the query's columns (NULL past the end).
    std::size_t size() const noexcept { return values_.size(); }
    const SQLValue& at(std::size_t index) const;
    // The names in the row, in no defined order.
    std::vector<std::string> columnNames() const;

    // Decodes the column's text (integers and reals as their text form) as JSON; absent when
    // the column is a blob, null or missing, or when decoding fails.
    template <class T>
    std::optional<T> decodeJSON(std::string_view column) const {
        const SQLValue& value = (*this)[column];
        if (value.kind() == SQLValue::Kind::blob) {
            return std::nullopt;
        }
        return JSONCoding::decode<T>(value.stringValue());
    }

  private:
    Columns columns_;
    std::vector<SQLValue> values_;
};

}  // namespace lexmoor
