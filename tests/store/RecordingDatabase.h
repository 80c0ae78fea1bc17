#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/Database.h"

namespace lexmoor {

// Passes every call on to a real database and keeps each statement with its parameters, so a
// test can see the SQL a repository ran and ask SQLite how it plans it.
class RecordingDatabase final : public Database {
  public:
    struct Statement {
        std::string sql;
        Parameters parameters;
    };

    explicit RecordingDatabase(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}

    const std::vector<Statement>& statements() const { return statements_; }

    std::int64_t lastInsertRowID() override { return inner_->lastInsertRowID(); }
    void close() override { inner_->close(); }

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->execute(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->query(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        record(sql, parameters);
        return inner_->scalar(sql, parameters);
    }
    void runTransaction(const std::function<void()>& body) override {
        inner_->transaction([&body] { body(); });
    }

  private:
    void record(std::string_view sql, const Parameters& parameters) {
        statements_.push_back({std::string(sql), parameters});
    }

    std::shared_ptr<Database> inner_;
    // Tests drive a recorder from one thread only.
    std::vector<Statement> statements_;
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

}  // namespace lexmoor
