#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "store/Row.h"
#include "store/RowView.h"
#include "store/SQLValue.h"

namespace lexmoor {

// The storage interface every repository talks to. One instance is shared (by reference)
// among all repositories, services and the tracking engine of a data scope.
//
// The public operations are non-virtual so that the parameterless forms and the typed
// `transaction` stay visible on every implementation; implementations override the
// protected hooks below.
class Database {
  public:
    using Parameters = std::vector<SQLValue>;

    // Where the stored data stands: two stamps read with nothing written in between are
    // equal, and any change of the data or the schema through this connection, or one
    // committed by another, gives a different stamp.
    struct ChangeStamp {
        std::int64_t ownChanges = 0;
        std::int64_t dataVersion = 0;
        std::int64_t schemaVersion = 0;

        friend bool operator==(const ChangeStamp&, const ChangeStamp&) = default;
    };

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    virtual ~Database() = default;

    // Runs one statement with positional parameters; returns the rows changed by the most
    // recent INSERT, UPDATE or DELETE.
    std::int64_t execute(std::string_view sql, const Parameters& parameters = {}) {
        return executeStatement(sql, parameters);
    }
    // Every row, in the order SQLite returns them.
    std::vector<Row> query(std::string_view sql, const Parameters& parameters = {}) {
        return queryRows(sql, parameters);
    }
    // The first row; reads every row, so callers expecting one say LIMIT 1.
    std::optional<Row> queryOne(std::string_view sql, const Parameters& parameters = {}) {
        std::vector<Row> rows = queryRows(sql, parameters);
        if (rows.empty()) {
            return std::nullopt;
        }
        return std::move(rows.front());
    }
    // Calls `body` with each row in turn, in the order SQLite returns them, without building
    // the rows: for reads of the whole history. A view is valid only during its call; an
    // exception from `body` ends the read and reaches the caller.
    void forEachRow(std::string_view sql, const Parameters& parameters,
                    const std::function<void(const RowView&)>& body) {
        eachRow(sql, parameters, body);
    }
    // The first column of the first row (a stored NULL is a null value), absent for no row.
    std::optional<SQLValue> scalar(std::string_view sql, const Parameters& parameters = {}) {
        return queryScalar(sql, parameters);
    }

    // Runs the body atomically and returns its value. A nested call becomes a savepoint:
    // when its body throws, only that level is undone.
    template <class Body>
    std::remove_cvref_t<std::invoke_result_t<Body&>> transaction(Body&& body) {
        using Result = std::remove_cvref_t<std::invoke_result_t<Body&>>;
        if constexpr (std::is_void_v<Result>) {
            runTransaction([&body] { body(); });
        } else {
            std::optional<Result> result;
            runTransaction([&body, &result] { result.emplace(body()); });
            return std::move(*result);
        }
    }

    // Absent when the store cannot tell (the default), inside a transaction (whose changes
    // may yet be undone) and when reading it fails: then nothing may be kept across reads.
    virtual std::optional<ChangeStamp> changeStamp() { return std::nullopt; }

    virtual std::int64_t lastInsertRowID() = 0;
    // The database file's path; absent for a database without a file.
    virtual std::optional<std::string> filePath() const { return std::nullopt; }
    virtual void close() = 0;

  protected:
    virtual std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) = 0;
    virtual std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) = 0;
    virtual std::optional<SQLValue> queryScalar(std::string_view sql,
                                                const Parameters& parameters) = 0;
    // By default over queryRows, so every implementation streams as it queries.
    virtual void eachRow(std::string_view sql, const Parameters& parameters,
                         const std::function<void(const RowView&)>& body) {
        for (const Row& row : queryRows(sql, parameters)) {
            body(RowValuesView(row));
        }
    }
    // Commits when the body returns, rolls back and rethrows when it throws.
    virtual void runTransaction(const std::function<void()>& body) = 0;
};

}  // namespace lexmoor
