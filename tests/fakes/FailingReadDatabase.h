#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fakes/ForwardingDatabase.h"

namespace lexmoor::fakes {

// Fails every read whose statement holds `fragment` while it is set to fail (from the start
// unless told otherwise), as a store with a locked, vanished or broken table would. Writes
// pass.
class FailingReadDatabase final : public ForwardingDatabase {
  public:
    FailingReadDatabase(std::shared_ptr<Database> target, std::string fragment, bool failing = true)
        : ForwardingDatabase(std::move(target)),
          fragment_(std::move(fragment)),
          failing_(failing) {}

    void setFailing(bool failing) { failing_ = failing; }

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        check(sql);
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        check(sql);
        return ForwardingDatabase::queryScalar(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        check(sql);
        ForwardingDatabase::eachRow(sql, parameters, body);
    }

  private:
    void check(std::string_view sql) const {
        if (failing_ && sql.find(fragment_) != std::string_view::npos) {
            throw stepFailure("query");
        }
    }

    const std::string fragment_;
    // Set by the test's thread, read on whichever thread the store is used.
    std::atomic<bool> failing_;
};

}  // namespace lexmoor::fakes
