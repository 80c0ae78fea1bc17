#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/EnumTable.h"
#include "store/Database.h"
#include "store/Row.h"
#include "store/SQLValue.h"

// What every repository does the same way on the write side and around its reads: optional
// values become NULL, enumerations their stored strings, rows their records.
namespace lexmoor::repository {

inline SQLValue text(const std::optional<std::string>& value) {
    return value ? SQLValue::text(*value) : SQLValue::null();
}

inline SQLValue integer(std::optional<std::int64_t> value) {
    return value ? SQLValue::integer(*value) : SQLValue::null();
}

inline SQLValue real(std::optional<double> value) {
    return value ? SQLValue::real(*value) : SQLValue::null();
}

template <TextEnum E>
SQLValue enumText(E value) {
    return SQLValue::text(std::string(rawValue(value)));
}

template <TextEnum E>
SQLValue enumText(std::optional<E> value) {
    return value ? enumText(*value) : SQLValue::null();
}

// An UPDATE sets every column but the identifier, in the INSERT's order, and selects the row
// by a trailing `WHERE id=?`: the insert's values with the leading identifier moved last.
inline Database::Parameters updateParameters(Database::Parameters insertParameters) {
    if (!insertParameters.empty()) {
        std::rotate(insertParameters.begin(), insertParameters.begin() + 1, insertParameters.end());
    }
    return insertParameters;
}

// The clock of a repository made without one: the system's.
inline std::shared_ptr<const DateProviding> systemClock() {
    static const std::shared_ptr<const DateProviding> clock =
        std::make_shared<const SystemDateProvider>();
    return clock;
}

template <class Record>
std::vector<Record> mapRows(const std::vector<Row>& rows,
                            Record (*map)(const Row&, const DateProviding&),
                            const DateProviding& clock) {
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const Row& row : rows) {
        records.push_back(map(row, clock));
    }
    return records;
}

template <class Record>
std::optional<Record> mapRow(const std::optional<Row>& row,
                             Record (*map)(const Row&, const DateProviding&),
                             const DateProviding& clock) {
    if (!row) {
        return std::nullopt;
    }
    return map(*row, clock);
}

// A COUNT that yields nothing readable counts as 0.
inline std::int64_t countOrZero(const std::optional<SQLValue>& value) {
    return value ? value->intValue().value_or(0) : 0;
}

}  // namespace lexmoor::repository
