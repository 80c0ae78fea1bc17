#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fakes/ForwardingDatabase.h"

namespace lexmoor::fakes {

// Passes every call on to a real database and keeps each statement with its parameters, so a
// test can see the SQL a repository or a screen ran, count it and ask SQLite how it plans it.
class RecordingDatabase final : public ForwardingDatabase {
  public:
    struct Statement {
        std::string sql;
        Parameters parameters;
    };

    using ForwardingDatabase::ForwardingDatabase;

    const std::vector<Statement>& statements() const { return statements_; }

    // Starts a count: what runs from here on is what statementsSinceMark() reports, so a test
    // can say that an action (a redraw, a second read) ran no statement at all.
    void mark() { mark_ = statements_.size(); }
    std::size_t statementsSinceMark() const { return statements_.size() - mark_; }
    std::vector<Statement> statementsAfterMark() const {
        return {statements_.begin() + static_cast<std::ptrdiff_t>(mark_), statements_.end()};
    }

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return ForwardingDatabase::executeStatement(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        record(sql, parameters);
        return ForwardingDatabase::queryScalar(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        record(sql, parameters);
        ForwardingDatabase::eachRow(sql, parameters, body);
    }

  private:
    void record(std::string_view sql, const Parameters& parameters) {
        statements_.push_back({std::string(sql), parameters});
    }

    // Tests drive a recorder from one thread only.
    std::vector<Statement> statements_;
    std::size_t mark_ = 0;  // statements_.size() at the last mark()
};

// The detail lines of SQLite's plan for a recorded statement.
inline std::vector<std::string> queryPlan(Database& database,
                                          const RecordingDatabase::Statement& statement) {
    std::vector<std::string> details;
    for (const Row& row :
         database.query("EXPLAIN QUERY PLAN " + statement.sql, statement.parameters)) {
        details.push_back(row.string("detail").value_or(""));
    }
    return details;
}

}  // namespace lexmoor::fakes
