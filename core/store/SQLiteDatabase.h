#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "store/Database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace lexmoor {

class AppPaths;

// `Database` on one SQLite connection. Every statement and every transaction, body
// included, runs under one recursive lock, so callers on different threads never interleave
// inside a statement or a transaction, and a body may call the database again.
//
// Statements are prepared once per SQL text and kept until `close`: the engine runs the same
// few statements on every checkpoint and sample. A cached statement is reset and its
// bindings cleared after each use, so none stays busy between calls.
//
// Every failure is thrown as LexmoorError::databaseUnavailable; the connection stays usable.
class SQLiteDatabase final : public Database {
  public:
    // Opens (creating when missing) the file at `path`, or an in-memory database for
    // ":memory:", with foreign keys on. A file gets the write-ahead log with synchronous
    // NORMAL, or a rollback journal with synchronous FULL where `paths` says it lies in the
    // cloud drive (AppPaths::isCloudPath): the drive copies files one by one and would keep
    // the main file apart from its log. The first form asks AppPaths::shared().
    explicit SQLiteDatabase(std::string path);
    SQLiteDatabase(std::string path, const AppPaths& paths);
    ~SQLiteDatabase() override;

    static std::shared_ptr<SQLiteDatabase> inMemory();
    // Opens an existing file for reading only: never created, migrated or written, with no
    // pragma set. A write-ahead-log file with neither "-wal" nor "-shm" beside it (closed
    // cleanly, so no connection holds it) is read as immutable, because SQLite would
    // otherwise create both files and leave them behind; every other file is opened with
    // SQLite's ordinary read-only locking, which sees rows still in the log of a writer that
    // holds it. Throws LexmoorError::databaseUnavailable when the file is missing or cannot
    // be opened.
    static std::shared_ptr<SQLiteDatabase> openReadOnly(const std::string& path);
    // A new database file named by a fresh UUID in the folder "LexmoorTests" of the
    // temporary directory. The file is left for the caller to remove.
    static std::shared_ptr<SQLiteDatabase> temporary();

    // The path given at creation, or ":memory:".
    const std::string& path() const noexcept { return path_; }
    bool isReadOnly() const noexcept { return readOnly_; }

    // The rows this connection has changed (sqlite3_total_changes64) with the data and schema
    // versions, which move on a commit by another connection and on a schema change.
    std::optional<ChangeStamp> changeStamp() override;
    std::int64_t lastInsertRowID() override;
    std::optional<std::string> filePath() const override;
    // Finalizes every cached statement and closes the connection. A second call does nothing;
    // any later statement fails.
    void close() override;

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override;
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override;
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override;
    // Steps the cached statement itself; `body` must not run the same SQL text again.
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override;
    void runTransaction(const std::function<void()>& body) override;

  private:
    friend class SQLiteDatabaseTestPeer;
    class StatementUse;

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };

    struct ReadOnlyTag {};
    SQLiteDatabase(std::string path, ReadOnlyTag);

    void open(const AppPaths& paths);
    void openReadOnlyConnection();
    void closeConnection();
    // A prepared statement for `sql` with `parameters` bound, from the cache when it is there.
    sqlite3_stmt* prepareAndBind(std::string_view sql, const Parameters& parameters);
    sqlite3_stmt* cachedStatement(std::string_view sql);
    void finalizeAllStatements();
    // Runs transaction-control SQL through sqlite3_exec; throws the text it returns.
    void executeRaw(const std::string& sql);
    void executeRawQuietly(const std::string& sql) noexcept;
    std::string connectionMessage() const;

    // Serialises every use of the connection, the statement cache and the depth.
    mutable std::recursive_mutex lock_;
    sqlite3* handle_ = nullptr;  // guarded by lock_
    // Number of `transaction` calls currently open. Guarded by lock_.
    int transactionDepth_ = 0;
    // Prepared statements by SQL text. Guarded by lock_.
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
    const std::string path_;
    const bool readOnly_ = false;
};

}  // namespace lexmoor
