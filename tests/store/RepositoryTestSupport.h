#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/DateProviding.h"
#include "store/Database.h"
#include "store/SQLValue.h"
#include "store/SQLiteDatabase.h"
#include "store/StoreFixture.h"

// What the repository tests share: the fixture, the parent rows foreign keys point at, lists
// reduced to one field, and stored values a record cannot hold.
namespace lexmoor {

// 2031-03-04 05:06:07 UTC: far from any day these tests run on, so a time of reading taken
// from the system clock instead of the repository's shows.
inline constexpr Date kFarFromToday{1'930'367'167};

// A repository over a fresh database with the whole schema and a clock set far from today.
template <class Repository>
class RepositoryFixture : public ::testing::Test {
  protected:
    std::shared_ptr<SQLiteDatabase> database = makeMigratedDatabase();
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(kFarFromToday);
    Repository repository{database, clock};
};

// Projects P1 ("One") and P2 ("Two").
inline void insertParentProjects(Database& database) {
    database.execute(
        "INSERT INTO projects (id, title, type, status, created_at) VALUES "
        "('P1', 'One', 'novel', 'idea', 0), ('P2', 'Two', 'novel', 'idea', 0);");
}

// Writing applications A1 and A2.
inline void insertParentApplications(Database& database) {
    database.execute(
        "INSERT INTO writing_applications (id, bundle_identifier, display_name, adapter_type, "
        "created_at, updated_at) VALUES ('A1', 'org.example.one', 'One', 'generic', 0, 0), "
        "('A2', 'org.example.two', 'Two', 'generic', 0, 0);");
}

// Documents D1 and D2, in no project or application.
inline void insertParentDocuments(Database& database) {
    database.execute(
        "INSERT INTO documents (id, display_name, created_at, last_seen_at) VALUES "
        "('D1', 'One', 0, 0), ('D2', 'Two', 0, 0);");
}

using Ids = std::vector<std::string>;

// One field of every record, in the records' order.
template <class Record, class Field>
std::vector<Field> fieldValues(const std::vector<Record>& records, Field Record::*field) {
    std::vector<Field> values;
    values.reserve(records.size());
    for (const Record& record : records) {
        values.push_back(record.*field);
    }
    return values;
}

template <class Record>
Ids ids(const std::vector<Record>& records) {
    return fieldValues(records, &Record::id);
}

// A found record's identifier, or none.
template <class Record>
Ids ids(const std::optional<Record>& record) {
    return record ? Ids{record->id} : Ids{};
}

// Writes a value straight into one column of every row of a table, past the repository, as a
// damaged or foreign database could hold it.
inline void overwriteColumn(Database& database, std::string_view table, std::string_view column,
                            const SQLValue& value) {
    database.execute("UPDATE " + std::string(table) + " SET " + std::string(column) + " = ?;",
                     {value});
}

// One unreadable stored value and what it turns into in the record read back.
template <class Record>
struct ColumnFallback {
    const char* column;
    SQLValue value;
    std::function<void(Record&)> expect;

    // The stored record as it should read after its column was overwritten.
    Record expected(Record stored) const {
        expect(stored);
        return stored;
    }
};

}  // namespace lexmoor
