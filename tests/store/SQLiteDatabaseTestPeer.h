#pragma once

#include <sqlite3.h>

#include <mutex>
#include <thread>

#include "store/SQLiteDatabase.h"

namespace lexmoor {

// Reaches inside SQLiteDatabase for what only a test needs to see: the raw connection, the
// transaction depth and whether the lock is free.
class SQLiteDatabaseTestPeer {
  public:
    explicit SQLiteDatabaseTestPeer(SQLiteDatabase& database) : database_(database) {}

    sqlite3* handle() const { return database_.handle_; }

    int transactionDepth() const {
        std::lock_guard guard(database_.lock_);
        return database_.transactionDepth_;
    }

    // Asked from another thread, since the lock is recursive for this one.
    bool lockIsFree() const {
        bool free = false;
        std::thread other([this, &free] {
            if (database_.lock_.try_lock()) {
                free = true;
                database_.lock_.unlock();
            }
        });
        other.join();
        return free;
    }

    // Statements of the connection that are mid-step (holding a read or write open).
    int busyStatementCount() const {
        std::lock_guard guard(database_.lock_);
        int busy = 0;
        for (sqlite3_stmt* statement = sqlite3_next_stmt(database_.handle_, nullptr);
             statement != nullptr; statement = sqlite3_next_stmt(database_.handle_, statement)) {
            if (sqlite3_stmt_busy(statement) != 0) {
                ++busy;
            }
        }
        return busy;
    }

  private:
    SQLiteDatabase& database_;
};

}  // namespace lexmoor
