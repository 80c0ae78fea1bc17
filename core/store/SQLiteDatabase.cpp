#include "store/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "model/Uuid.h"
#include "store/AppPaths.h"

namespace lexmoor {
namespace {

constexpr std::string_view kInMemoryPath = ":memory:";
constexpr int kBusyTimeoutMilliseconds = 5000;
// The repositories use a fixed set of statements; the bound only guards against a caller
// that builds many distinct texts (variable IN lists and the like).
constexpr std::size_t kMaxCachedStatements = 256;

bool isSQLBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the text after the first statement holds only blanks, comments and semicolons,
// that is, no second statement that would otherwise be silently skipped.
bool onlyFillerFollows(std::string_view rest) {
    std::size_t i = 0;
    while (i < rest.size()) {
        const char c = rest[i];
        if (isSQLBlank(c) || c == ';') {
            ++i;
        } else if (rest.substr(i, 2) == "--") {
            const std::size_t newline = rest.find('\n', i + 2);
            i = (newline == std::string_view::npos) ? rest.size() : newline + 1;
        } else if (rest.substr(i, 2) == "/*") {
            // SQLite lets a block comment run to the end of the text.
            const std::size_t close = rest.find("*/", i + 2);
            i = (close == std::string_view::npos) ? rest.size() : close + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Text as SQLite hands it back, with every ill-formed UTF-8 sequence replaced by U+FFFD
// (one replacement per maximal ill-formed subpart).
std::string validUTF8(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return std::string(bytes);
    }
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string result;
    result.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        int continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead == 0xE0) {
            continuation = 2;
            low = 0xA0;
        } else if (lead == 0xED) {
            continuation = 2;
            high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            continuation = 2;
        } else if (lead == 0xF0) {
            continuation = 3;
            low = 0x90;
        } else if (lead == 0xF4) {
            continuation = 3;
            high = 0x8F;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            continuation = 3;
        } else {
            result += kReplacement;
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool complete = true;
        for (int k = 0; k < continuation; ++k) {
            const unsigned char lowest = (k == 0) ? low : 0x80;
            const unsigned char highest = (k == 0) ? high : 0xBF;
            if (next >= bytes.size() || static_cast<unsigned char>(bytes[next]) < lowest ||
                static_cast<unsigned char>(bytes[next]) > highest) {
                complete = false;
                break;
            }
            ++next;
        }
        if (complete) {
            result.append(bytes.substr(i, next - i));
        } else {
            result += kReplacement;
        }
        i = next;
    }
    return result;
}

SQLValue readColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return SQLValue::integer(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return SQLValue::real(sqlite3_column_double(statement, column));
        case SQLITE_TEXT: {
            const unsigned char* text = sqlite3_column_text(statement, column);
            if (text == nullptr) {
                return SQLValue::null();
            }
            std::string_view view(
                reinterpret_cast<const char*>(text),
                static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            view = view.substr(0, view.find('\0'));
            return SQLValue::text(validUTF8(view));
        }
        case SQLITE_BLOB: {
            const auto* bytes =
                static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, column));
            const int count = sqlite3_column_bytes(statement, column);
            if (bytes == nullptr || count <= 0) {
                return SQLValue::blob({});
            }
            return SQLValue::blob(SQLValue::Bytes(bytes, bytes + count));
        }
        default:
            return SQLValue::null();
    }
}

// The current row of a stepped statement, read in place. A text with a byte outside ASCII is
// mended as readColumn mends it, into a buffer of the view's own per column.
class StatementRowView final : public RowView {
  public:
    explicit StatementRowView(sqlite3_stmt* statement)
        : statement_(statement),
          count_(static_cast<std::size_t>(std::max(sqlite3_column_count(statement), 0))) {}

    std::size_t columnCount() const override { return count_; }

    // Reads the kinds of the row the statement has just stepped to: each is asked of SQLite
    // once per row, however often a reader asks for it.
    void next() {
        for (std::size_t column = 0; column < count_; ++column) {
            kinds_[column] = readKind(static_cast<int>(column));
        }
    }

    SQLValue::Kind kind(std::size_t column) const override {
        return column < count_ ? kinds_[column] : SQLValue::Kind::null;
    }

    std::optional<std::int64_t> integer(std::size_t column) const override {
        if (kind(column) != SQLValue::Kind::integer) {
            return std::nullopt;
        }
        return sqlite3_column_int64(statement_, static_cast<int>(column));
    }

    std::optional<double> real(std::size_t column) const override {
        if (kind(column) != SQLValue::Kind::real) {
            return std::nullopt;
        }
        return sqlite3_column_double(statement_, static_cast<int>(column));
    }

    std::optional<std::string_view> text(std::size_t column) const override {
        if (kind(column) != SQLValue::Kind::text) {
            return std::nullopt;
        }
        const int index = static_cast<int>(column);
        std::string_view view(reinterpret_cast<const char*>(sqlite3_column_text(statement_, index)),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
        view = view.substr(0, view.find('\0'));
        for (char c : view) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                mended_.resize(count_);
                mended_[column] = validUTF8(view);
                return std::string_view(mended_[column]);
            }
        }
        return view;
    }

    std::optional<std::span<const std::uint8_t>> blob(std::size_t column) const override {
        if (kind(column) != SQLValue::Kind::blob) {
            return std::nullopt;
        }
        const int index = static_cast<int>(column);
        const auto* bytes =
            static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, index));
        const int count = sqlite3_column_bytes(statement_, index);
        if (bytes == nullptr || count <= 0) {
            return std::span<const std::uint8_t>();
        }
        return std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(count));
    }

    SQLValue value(std::size_t column) const override {
        if (column >= count_) {
            return SQLValue::null();
        }
        return readColumn(statement_, static_cast<int>(column));
    }

  private:
    SQLValue::Kind readKind(int index) const {
        switch (sqlite3_column_type(statement_, index)) {
            case SQLITE_INTEGER:
                return SQLValue::Kind::integer;
            case SQLITE_FLOAT:
                return SQLValue::Kind::real;
            case SQLITE_TEXT:
                return sqlite3_column_text(statement_, index) != nullptr ? SQLValue::Kind::text
                                                                         : SQLValue::Kind::null;
            case SQLITE_BLOB:
                return SQLValue::Kind::blob;
            default:
                return SQLValue::Kind::null;
        }
    }

    sqlite3_stmt* statement_;
    std::size_t count_;
    std::vector<SQLValue::Kind> kinds_ = std::vector<SQLValue::Kind>(count_);
    // Mended texts by column, so every view handed out stays valid for the whole row.
    mutable std::vector<std::string> mended_;
};

// The statement's column names, read once and shared by every row of one query.
Row::Columns readColumnNames(sqlite3_stmt* statement) {
    auto names = std::make_shared<std::vector<std::string>>();
    const int count = sqlite3_column_count(statement);
    names->reserve(static_cast<std::size_t>(count));
    for (int column = 0; column < count; ++column) {
        const char* name = sqlite3_column_name(statement, column);
        names->emplace_back(name != nullptr ? name : "");
    }
    return names;
}

Row readRow(sqlite3_stmt* statement, const Row::Columns& columns) {
    std::vector<SQLValue> values;
    values.reserve(columns->size());
    for (std::size_t column = 0; column < columns->size(); ++column) {
        values.push_back(readColumn(statement, static_cast<int>(column)));
    }
    return Row(columns, std::move(values));
}

int bindValue(sqlite3_stmt* statement, int position, const SQLValue& value) {
    switch (value.kind()) {
        case SQLValue::Kind::integer:
            return sqlite3_bind_int64(statement, position, std::get<std::int64_t>(value.storage()));
        case SQLValue::Kind::real:
            return sqlite3_bind_double(statement, position, std::get<double>(value.storage()));
        case SQLValue::Kind::text:
            // Bound as a C string: a text holding a NUL is stored up to it.
            return sqlite3_bind_text(statement, position,
                                     std::get<std::string>(value.storage()).c_str(), -1,
                                     SQLITE_TRANSIENT);
        case SQLValue::Kind::blob: {
            const auto& bytes = std::get<SQLValue::Bytes>(value.storage());
            if (bytes.empty()) {
                // A null pointer would bind NULL; an empty buffer is a zero-length blob.
                return sqlite3_bind_zeroblob(statement, position, 0);
            }
            return sqlite3_bind_blob64(statement, position, bytes.data(), bytes.size(),
                                       SQLITE_TRANSIENT);
        }
        case SQLValue::Kind::null:
            return sqlite3_bind_null(statement, position);
    }
    return SQLITE_MISUSE;
}

// Whether the file's header marks it as kept in write-ahead-log mode (read and write
// versions 2). A file too short or not SQLite is left for SQLite to judge.
bool headerSaysWriteAheadLog(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char header[20] = {};
    if (!file.read(header, sizeof header)) {
        return false;
    }
    return std::string_view(header, 16) == std::string_view("SQLite format 3\0", 16) &&
           header[18] == 2 && header[19] == 2;
}

bool anySidecarExists(const std::string& path) {
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        // An unreadable folder entry counts as present: the immutable form must be sure.
        if (std::filesystem::exists(path + suffix, error) || error) {
            return true;
        }
    }
    return false;
}

// A "file:" URI for the path with every byte outside the unreserved set and "/"
// percent-encoded, so "?", "#" and "%" in a folder name stay part of the path.
std::string fileURI(std::string_view path, std::string_view query) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                           c == '~' || c == '/';
        if (plain) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    uri += '?';
    uri.append(query);
    return uri;
}

}  // namespace

// One use of a cached statement: acquired reset with its bindings cleared, parameters
// bound, and reset again when the use ends, so no statement stays busy (holding a read
// transaction open) between calls. Only made under the database's lock.
class SQLiteDatabase::StatementUse {
  public:
    StatementUse(SQLiteDatabase& database, std::string_view sql, const Parameters& parameters)
        : database_(database), statement_(database.cachedStatement(sql)) {
        const auto pastLast =
            static_cast<std::size_t>(sqlite3_bind_parameter_count(statement_)) + 1;
        for (std::size_t index = 0; index < parameters.size(); ++index) {
            // Past the statement's placeholders SQLite refuses the bind with its range error,
            // so too many values fail rather than being ignored. Placeholders left without a
            // value stay NULL: the bindings were cleared when the statement was acquired.
            const int position = static_cast<int>(std::min(index + 1, pastLast));
            if (bindValue(statement_, position, parameters[index]) != SQLITE_OK) {
                std::string message = "bind failed: " + database_.connectionMessage();
                release();
                throw LexmoorError::databaseUnavailable(std::move(message));
            }
        }
    }
    ~StatementUse() { release(); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const noexcept { return statement_; }

  private:
    void release() noexcept {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    SQLiteDatabase& database_;
    sqlite3_stmt* statement_;
};

SQLiteDatabase::SQLiteDatabase(std::string path)
    : SQLiteDatabase(std::move(path), AppPaths::shared()) {}

SQLiteDatabase::SQLiteDatabase(std::string path, const AppPaths& paths) : path_(std::move(path)) {
    std::lock_guard guard(lock_);
    try {
        open(paths);
    } catch (...) {
        closeConnection();
        throw;
    }
}

SQLiteDatabase::SQLiteDatabase(std::string path, ReadOnlyTag)
    : path_(std::move(path)), readOnly_(true) {
    std::lock_guard guard(lock_);
    try {
        openReadOnlyConnection();
    } catch (...) {
        closeConnection();
        throw;
    }
}

std::shared_ptr<SQLiteDatabase> SQLiteDatabase::openReadOnly(const std::string& path) {
    if (path.empty() || path == kInMemoryPath) {
        throw LexmoorError::databaseUnavailable("No database file to open read-only");
    }
    return std::shared_ptr<SQLiteDatabase>(new SQLiteDatabase(path, ReadOnlyTag{}));
}

void SQLiteDatabase::openReadOnlyConnection() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) {
        throw LexmoorError::databaseUnavailable("The database file does not exist");
    }
    // A cleanly closed log-mode file has no connection and no log: SQLite's ordinary
    // read-only open would still create "-wal" and "-shm" (and keep them after closing), so
    // such a file is read as immutable, which touches nothing beside it.
    const bool immutable = headerSaysWriteAheadLog(path_) && !anySidecarExists(path_);
    const std::string name = immutable ? fileURI(path_, "immutable=1") : path_;
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (immutable) {
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* handle = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
    if (result != SQLITE_OK || handle == nullptr) {
        std::string message = handle != nullptr ? sqlite3_errmsg(handle) : "unknown error";
        sqlite3_close(handle);
        throw LexmoorError::databaseUnavailable(std::move(message));
    }
    handle_ = handle;
    sqlite3_busy_timeout(handle_, kBusyTimeoutMilliseconds);
}

SQLiteDatabase::~SQLiteDatabase() {
    closeConnection();
}

std::shared_ptr<SQLiteDatabase> SQLiteDatabase::inMemory() {
    return std::make_shared<SQLiteDatabase>(std::string(kInMemoryPath));
}

std::shared_ptr<SQLiteDatabase> SQLiteDatabase::temporary() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "LexmoorTests";
    std::filesystem::create_directories(folder);
    return std::make_shared<SQLiteDatabase>((folder / (makeUUIDString() + ".sqlite")).string());
}

void SQLiteDatabase::open(const AppPaths& paths) {
    sqlite3* handle = nullptr;
    // Every call on the connection is made under lock_, so SQLite's own per-connection mutex
    // would only be taken and released again around each column read.
    const int result =
        sqlite3_open_v2(path_.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result != SQLITE_OK || handle == nullptr) {
        std::string message = handle != nullptr ? sqlite3_errmsg(handle) : "unknown error";
        sqlite3_close(handle);
        throw LexmoorError::databaseUnavailable(std::move(message));
    }
    handle_ = handle;
    sqlite3_busy_timeout(handle_, kBusyTimeoutMilliseconds);
    execute("PRAGMA foreign_keys = ON;");
    if (path_ == kInMemoryPath) {
        return;
    }
    // Files in the cloud drive are synchronised by another process that copies the main file
    // alone, so they must not depend on a separate write-ahead log.
    if (paths.isCloudPath(path_)) {
        execute("PRAGMA journal_mode = DELETE;");
        execute("PRAGMA synchronous = FULL;");
    } else {
        execute("PRAGMA journal_mode = WAL;");
        execute("PRAGMA synchronous = NORMAL;");
    }
}

void SQLiteDatabase::closeConnection() {
    std::lock_guard guard(lock_);
    if (handle_ == nullptr) {
        return;
    }
    finalizeAllStatements();
    const int result = sqlite3_close(handle_);
    if (result != SQLITE_OK) {
        // Only a statement prepared outside the cache can keep the connection busy; let
        // SQLite close it once that statement is finalized instead of leaking it.
        Log::database().error(std::string("Closing the database failed: ") +
                              sqlite3_errstr(result));
        sqlite3_close_v2(handle_);
    }
    handle_ = nullptr;
}

void SQLiteDatabase::finalizeAllStatements() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
}

std::string SQLiteDatabase::connectionMessage() const {
    if (handle_ == nullptr) {
        return "unknown error";
    }
    const char* message = sqlite3_errmsg(handle_);
    return message != nullptr ? message : "unknown error";
}

sqlite3_stmt* SQLiteDatabase::cachedStatement(std::string_view sql) {
    const auto prepareFailed = [&sql](std::string_view reason) {
        std::string message = "prepare failed: ";
        message.append(sql).append(": ").append(reason);
        return LexmoorError::databaseUnavailable(std::move(message));
    };
    if (handle_ == nullptr) {
        throw prepareFailed("unknown error");
    }
    if (const auto found = statements_.find(sql); found != statements_.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    if (sql.size() >= static_cast<std::size_t>(INT_MAX)) {
        throw LexmoorError::databaseUnavailable("prepare failed: SQL text too long");
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int result = sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (result != SQLITE_OK || statement == nullptr) {
        const std::string message = connectionMessage();
        sqlite3_finalize(statement);
        throw prepareFailed(message);
    }
    const std::size_t consumed =
        tail != nullptr ? static_cast<std::size_t>(tail - sql.data()) : sql.size();
    if (!onlyFillerFollows(sql.substr(consumed))) {
        sqlite3_finalize(statement);
        throw prepareFailed("more than one statement");
    }
    if (statements_.size() >= kMaxCachedStatements) {
        // Called only between uses, so no cached statement is in use here.
        finalizeAllStatements();
    }
    statements_.emplace(std::string(sql), statement);
    return statement;
}

std::int64_t SQLiteDatabase::executeStatement(std::string_view sql, const Parameters& parameters) {
    std::lock_guard guard(lock_);
    StatementUse use(*this, sql, parameters);
    // One step: a statement that yields rows (a journal-mode pragma) has done its work.
    const int result = sqlite3_step(use.get());
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        throw LexmoorError::databaseUnavailable("step failed during execute: " +
                                                connectionMessage());
    }
    return sqlite3_changes64(handle_);
}

std::vector<Row> SQLiteDatabase::queryRows(std::string_view sql, const Parameters& parameters) {
    std::lock_guard guard(lock_);
    StatementUse use(*this, sql, parameters);
    std::vector<Row> rows;
    Row::Columns columns;
    while (true) {
        const int result = sqlite3_step(use.get());
        if (result == SQLITE_DONE) {
            return rows;
        }
        if (result != SQLITE_ROW) {
            throw LexmoorError::databaseUnavailable("step failed during query: " +
                                                    connectionMessage());
        }
        if (!columns) {
            columns = readColumnNames(use.get());
        }
        rows.push_back(readRow(use.get(), columns));
    }
}

void SQLiteDatabase::eachRow(std::string_view sql, const Parameters& parameters,
                             const std::function<void(const RowView&)>& body) {
    std::lock_guard guard(lock_);
    // A throwing body leaves through the use, which resets the statement.
    StatementUse use(*this, sql, parameters);
    StatementRowView row(use.get());
    while (true) {
        const int result = sqlite3_step(use.get());
        if (result == SQLITE_DONE) {
            return;
        }
        if (result != SQLITE_ROW) {
            throw LexmoorError::databaseUnavailable("step failed during query: " +
                                                    connectionMessage());
        }
        row.next();
        body(row);
    }
}

std::optional<SQLValue> SQLiteDatabase::queryScalar(std::string_view sql,
                                                    const Parameters& parameters) {
    std::lock_guard guard(lock_);
    StatementUse use(*this, sql, parameters);
    const int result = sqlite3_step(use.get());
    if (result == SQLITE_DONE) {
        return std::nullopt;
    }
    if (result != SQLITE_ROW) {
        throw LexmoorError::databaseUnavailable("step failed during scalar: " +
                                                connectionMessage());
    }
    return readColumn(use.get(), 0);
}

void SQLiteDatabase::executeRaw(const std::string& sql) {
    if (handle_ == nullptr) {
        throw LexmoorError::databaseUnavailable("unknown error");
    }
    char* error = nullptr;
    const int result = sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw LexmoorError::databaseUnavailable(std::move(message));
    }
}

void SQLiteDatabase::executeRawQuietly(const std::string& sql) noexcept {
    try {
        executeRaw(sql);
    } catch (...) {
        // Undoing after a failure: the first error is the one the caller needs.
    }
}

void SQLiteDatabase::runTransaction(const std::function<void()>& body) {
    // Held from BEGIN to COMMIT or ROLLBACK, body included: no other thread's statement can
    // land inside this transaction.
    std::lock_guard guard(lock_);
    const int depth = transactionDepth_;
    const std::string savepoint = "lx_sp_" + text::fromInteger(depth);
    const auto undo = [&] {
        if (depth == 0) {
            executeRawQuietly("ROLLBACK;");
        } else {
            executeRawQuietly("ROLLBACK TO SAVEPOINT " + savepoint + ";");
            executeRawQuietly("RELEASE SAVEPOINT " + savepoint + ";");
        }
    };

    executeRaw(depth == 0 ? "BEGIN IMMEDIATE;" : "SAVEPOINT " + savepoint + ";");
    transactionDepth_ = depth + 1;
    try {
        body();
    } catch (...) {
        transactionDepth_ = depth;
        undo();
        throw;
    }
    transactionDepth_ = depth;
    try {
        executeRaw(depth == 0 ? "COMMIT;" : "RELEASE SAVEPOINT " + savepoint + ";");
    } catch (...) {
        // A failed COMMIT (a deferred constraint, say) leaves the transaction open.
        undo();
        throw;
    }
}

std::optional<Database::ChangeStamp> SQLiteDatabase::changeStamp() {
    std::lock_guard guard(lock_);
    // Inside a transaction a rollback could bring back the data without moving the stamp.
    if (handle_ == nullptr || transactionDepth_ > 0 || sqlite3_get_autocommit(handle_) == 0) {
        return std::nullopt;
    }
    // Each pragma starts a read of its own, so the data version takes in every commit made
    // by another connection until now.
    const auto version = [this](std::string_view pragma) -> std::optional<std::int64_t> {
        StatementUse use(*this, pragma, {});
        if (sqlite3_step(use.get()) != SQLITE_ROW) {
            return std::nullopt;
        }
        return sqlite3_column_int64(use.get(), 0);
    };
    try {
        const auto data = version("PRAGMA data_version;");
        const auto schema = version("PRAGMA schema_version;");
        if (!data || !schema) {
            return std::nullopt;
        }
        return ChangeStamp{.ownChanges = sqlite3_total_changes64(handle_),
                           .dataVersion = *data,
                           .schemaVersion = *schema};
    } catch (const LexmoorError&) {
        return std::nullopt;
    }
}

std::int64_t SQLiteDatabase::lastInsertRowID() {
    std::lock_guard guard(lock_);
    return handle_ != nullptr ? sqlite3_last_insert_rowid(handle_) : 0;
}

std::optional<std::string> SQLiteDatabase::filePath() const {
    if (path_ == kInMemoryPath) {
        return std::nullopt;
    }
    return path_;
}

void SQLiteDatabase::close() {
    closeConnection();
}

}  // namespace lexmoor
