#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/Date.h"
#include "store/JSONCoding.h"
#include "store/SQLValue.h"

namespace lexmoor {

class Row;

// The current row of a streamed read, its columns by index in the statement's order. Reading a
// number, a text or a blob allocates nothing; a text or blob view is valid only until the
// callback that received the row returns. Every value equals the one the same column gives in
// a `Row` of `Database::query` (texts mended to valid UTF-8, cut at a NUL), and the lenient
// readers below give what SQLValue's readers give for it. A column past the end reads as NULL.
class RowView {
  public:
    virtual ~RowView() = default;

    virtual std::size_t columnCount() const = 0;
    virtual SQLValue::Kind kind(std::size_t column) const = 0;
    // The payload of a column of that kind; absent for any other kind.
    virtual std::optional<std::int64_t> integer(std::size_t column) const = 0;
    virtual std::optional<double> real(std::size_t column) const = 0;
    virtual std::optional<std::string_view> text(std::size_t column) const = 0;
    virtual std::optional<std::span<const std::uint8_t>> blob(std::size_t column) const = 0;
    // The column as a full value (copying a text or blob).
    virtual SQLValue value(std::size_t column) const = 0;

    // `reader` applied to the column as an SQLValue; only a text or blob is copied for it.
    template <class Reader>
    std::invoke_result_t<Reader, const SQLValue&> read(std::size_t column, Reader reader) const {
        switch (kind(column)) {
            case SQLValue::Kind::integer:
                return reader(SQLValue::integer(*integer(column)));
            case SQLValue::Kind::real:
                return reader(SQLValue::real(*real(column)));
            case SQLValue::Kind::null:
                return reader(SQLValue::null());
            case SQLValue::Kind::text:
            case SQLValue::Kind::blob:
                break;
        }
        return reader(value(column));
    }

    bool isNull(std::size_t column) const { return kind(column) == SQLValue::Kind::null; }

    // SQLValue's lenient readers; only a text column is copied to read it as a number.
    std::optional<std::int64_t> intValue(std::size_t column) const {
        return read(column, [](const SQLValue& value) { return value.intValue(); });
    }
    std::optional<std::int64_t> int64Value(std::size_t column) const {
        return read(column, [](const SQLValue& value) { return value.int64Value(); });
    }
    std::optional<double> doubleValue(std::size_t column) const {
        return read(column, [](const SQLValue& value) { return value.doubleValue(); });
    }
    std::optional<Date> dateValue(std::size_t column) const {
        return read(column, [](const SQLValue& value) { return value.dateValue(); });
    }
    std::optional<std::string> stringValue(std::size_t column) const {
        if (const auto view = text(column)) {
            return std::string(*view);
        }
        return value(column).stringValue();
    }

    // As Row::decodeJSON: a text is decoded in place, a number as its text form; absent for a
    // blob, NULL, malformed JSON or the wrong shape.
    template <class T>
    std::optional<T> decodeJSON(std::size_t column) const {
        switch (kind(column)) {
            case SQLValue::Kind::text:
                return JSONCoding::decodeView<T>(*text(column));
            case SQLValue::Kind::blob:
            case SQLValue::Kind::null:
                return std::nullopt;
            case SQLValue::Kind::integer:
            case SQLValue::Kind::real:
                break;
        }
        return JSONCoding::decode<T>(value(column).stringValue());
    }
};

// A RowView over the values of one `Row`, in their column order.
class RowValuesView final : public RowView {
  public:
    explicit RowValuesView(const Row& row) : row_(row) {}

    std::size_t columnCount() const override;
    SQLValue::Kind kind(std::size_t column) const override;
    std::optional<std::int64_t> integer(std::size_t column) const override;
    std::optional<double> real(std::size_t column) const override;
    std::optional<std::string_view> text(std::size_t column) const override;
    std::optional<std::span<const std::uint8_t>> blob(std::size_t column) const override;
    SQLValue value(std::size_t column) const override;

  private:
    const SQLValue& at(std::size_t column) const;

    const Row& row_;
};

}  // namespace lexmoor
