#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/Date.h"

namespace lexmoor {

// One value as SQLite stores it: a parameter going in or a column coming out.
class SQLValue {
  public:
    // Alternatives in the order of `Kind`, so `storage().index()` is the kind.
    enum class Kind { integer, real, text, blob, null };
    using Bytes = std::vector<std::uint8_t>;
    using Storage = std::variant<std::int64_t, double, std::string, Bytes, std::monostate>;

    SQLValue() : storage_(std::monostate{}) {}

    static SQLValue integer(std::int64_t value) { return SQLValue(Storage(value)); }
    static SQLValue real(double value) { return SQLValue(Storage(value)); }
    static SQLValue text(std::string value) { return SQLValue(Storage(std::move(value))); }
    static SQLValue blob(Bytes value) { return SQLValue(Storage(std::move(value))); }
    static SQLValue null() { return SQLValue(); }
    // Flags are stored as integer 1 or 0. (`bool` is a keyword, hence the underscore.)
    static SQLValue bool_(bool value) { return integer(value ? 1 : 0); }
    // Seconds since 1970 as a real, or null for an absent date.
    static SQLValue date(std::optional<Date> value);

    Kind kind() const noexcept { return static_cast<Kind>(storage_.index()); }
    const Storage& storage() const noexcept { return storage_; }
    bool isNull() const noexcept { return kind() == Kind::null; }

    // Lenient readers: each gives a value for the kinds that convert and absent otherwise.
    // A real becomes an integer truncated toward zero; NaN, infinities and reals outside the
    // 64-bit range give absent. A text reads as an integer only when the whole of it is an
    // optional sign and ASCII digits.
    std::optional<std::int64_t> intValue() const;
    // As intValue, but a text gives absent.
    std::optional<std::int64_t> int64Value() const;
    std::optional<double> doubleValue() const;
    // Integers as decimal text, reals as their shortest round-trip text (3.0 reads "3.0").
    std::optional<std::string> stringValue() const;
    // Integers and reals other than zero are true; every other kind gives absent.
    std::optional<bool> boolValue() const;
    std::optional<Date> dateValue() const;
    // A text's UTF-8 bytes or a blob's bytes.
    std::optional<Bytes> dataValue() const;

    // Same kind and equal payload; reals compare as doubles, so NaN equals nothing.
    friend bool operator==(const SQLValue& a, const SQLValue& b) = default;

  private:
    explicit SQLValue(Storage storage) : storage_(std::move(storage)) {}

    Storage storage_;
};

}  // namespace lexmoor
