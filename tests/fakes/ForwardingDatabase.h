#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/LexmoorError.h"
#include "store/Database.h"

namespace lexmoor::fakes {

// Passes every call on to a real database, its change stamp and streamed reads included, so a
// test double derived from it overrides only what it changes and otherwise behaves as the
// store does in the app. A double that left out the stamp, say, would make every service
// that keeps figures across reads run more statements than it does in the app.
class ForwardingDatabase : public Database {
  public:
    explicit ForwardingDatabase(std::shared_ptr<Database> target)
        : owner_(std::move(target)), target_(*owner_) {}
    // Forwards to a database the caller keeps alive.
    explicit ForwardingDatabase(Database& target) : target_(target) {}

    Database& target() const noexcept { return target_; }

    std::optional<ChangeStamp> changeStamp() override { return target_.changeStamp(); }
    std::int64_t lastInsertRowID() override { return target_.lastInsertRowID(); }
    std::optional<std::string> filePath() const override { return target_.filePath(); }
    void close() override { target_.close(); }

    // What the store throws when SQLite fails a statement's step (a full disk, a locked or
    // vanished file), for doubles that inject failures: `operation` is "execute", "query" or
    // "scalar", as the store names the call that failed.
    static LexmoorError stepFailure(std::string_view operation) {
        return LexmoorError::databaseUnavailable("step failed during " + std::string(operation) +
                                                 ": disk I/O error");
    }

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        return target_.execute(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        return target_.query(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        return target_.scalar(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        target_.forEachRow(sql, parameters, body);
    }
    void runTransaction(const std::function<void()>& body) override {
        target_.transaction([&body] { body(); });
    }

  private:
    std::shared_ptr<Database> owner_;  // empty when the caller keeps the target alive
    Database& target_;
};

}  // namespace lexmoor::fakes
