#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/FakeAppPathsEnvironment.h"
#include "model/LexmoorError.h"
#include "store/AppPaths.h"
#include "store/SQLValuePrinter.h"
#include "store/SQLiteDatabase.h"
#include "store/SQLiteDatabaseTestPeer.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

std::string textOf(const std::optional<SQLValue>& value) {
    return value ? value->stringValue().value_or("<not text>") : "<no row>";
}

// Runs `action` and returns the databaseUnavailable message it throws.
std::string failureMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::databaseUnavailable);
        return error.message();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

class SQLiteDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database = std::make_unique<SQLiteDatabase>(folder.file("Quorvane.sqlite"));
        database->execute(
            "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT);");
    }

    std::int64_t rowCount() {
        return database->scalar("SELECT COUNT(*) FROM t;")->intValue().value();
    }

    TemporaryFolder folder;
    std::unique_ptr<SQLiteDatabase> database;
};

TEST(SQLiteDatabaseOpening, FilePragmasFollowTheFolder) {
    struct Case {
        const char* folder;
        bool askTheProcess;  // the one-argument form, over the real environment
        const char* journalMode;
        std::int64_t synchronous;  // 1 NORMAL, 2 FULL
    };
    // Each case's environment has its cloud drive at "drive".
    const Case cases[] = {
        {"Accounts/local", false, "wal", 1},
        {"drive/Quorvane", false, "delete", 2},
        {"drive", false, "delete", 2},
        {"drive2/Quorvane", false, "wal", 1},  // only whole folder names count
        // Linux has no cloud drive: another platform's folder names mean nothing here.
        {"Library/Mobile Documents/com~apple~CloudDocs/Quorvane", true, "wal", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        TemporaryFolder root;
        auto environment = std::make_shared<FakeAppPathsEnvironment>();
        environment->home = root.path() / "home";
        environment->cloudRoot = root.path() / "drive";
        std::filesystem::create_directories(*environment->cloudRoot);
        const AppPaths paths(environment);
        std::filesystem::create_directories(root.path() / c.folder);
        const std::string path = (root.path() / c.folder / "Quorvane.sqlite").string();
        const auto database = c.askTheProcess ? std::make_unique<SQLiteDatabase>(path)
                                              : std::make_unique<SQLiteDatabase>(path, paths);
        EXPECT_EQ(database->filePath(), path);
        EXPECT_EQ(textOf(database->scalar("PRAGMA journal_mode;")), c.journalMode);
        EXPECT_EQ(database->scalar("PRAGMA synchronous;"), SQLValue::integer(c.synchronous));
        EXPECT_EQ(database->scalar("PRAGMA foreign_keys;"), SQLValue::integer(1));
        EXPECT_EQ(database->scalar("PRAGMA busy_timeout;"), SQLValue::integer(5000));
        EXPECT_EQ(database->scalar("PRAGMA user_version;"), SQLValue::integer(0));
    }
}

TEST(SQLiteDatabaseOpening, InMemoryHasNoFileAndForeignKeysOn) {
    const auto database = SQLiteDatabase::inMemory();
    EXPECT_EQ(database->filePath(), std::nullopt);
    EXPECT_EQ(database->path(), ":memory:");
    EXPECT_EQ(textOf(database->scalar("PRAGMA journal_mode;")), "memory");
    EXPECT_EQ(database->scalar("PRAGMA foreign_keys;"), SQLValue::integer(1));
}

TEST(SQLiteDatabaseOpening, UnopenablePathThrowsSQLiteMessage) {
    TemporaryFolder folder;
    const std::string message = failureMessage(
        [&] { SQLiteDatabase database(folder.file("missing-folder/Quorvane.sqlite")); });
    EXPECT_EQ(message, "unable to open database file");
}

TEST(SQLiteDatabaseOpening, TemporaryCreatesAFileInItsOwnFolder) {
    auto database = SQLiteDatabase::temporary();
    const std::filesystem::path path = database->filePath().value();
    EXPECT_EQ(path.parent_path().filename(), "LexmoorTests");
    EXPECT_EQ(path.extension(), ".sqlite");
    EXPECT_TRUE(std::filesystem::exists(path));
    database.reset();
    std::filesystem::remove(path);
}

TEST_F(SQLiteDatabaseTest, FailuresCarryTheirExactText) {
    struct Case {
        const char* label;
        std::function<void(Database&)> action;
        std::string message;
    };
    const std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    const Case cases[] = {
        {"prepare", [](Database& db) { db.execute("SELEC 1;"); },
         "prepare failed: SELEC 1;: near \"SELEC\": syntax error"},
        {"too many values",
         [](Database& db) {
             db.execute("INSERT INTO t (name) VALUES (?);",
                        {SQLValue::text("a"), SQLValue::text("surplus")});
         },
         "bind failed: column index out of range"},
        {"constraint in execute",
         [](Database& db) { db.execute("INSERT INTO t (name) VALUES (NULL);"); },
         "step failed during execute: NOT NULL constraint failed: t.name"},
        {"step in query",
         [&](Database& db) { db.query("SELECT abs(?);", {SQLValue::integer(smallest)}); },
         "step failed during query: integer overflow"},
        {"step in scalar",
         [&](Database& db) { db.scalar("SELECT abs(?);", {SQLValue::integer(smallest)}); },
         "step failed during scalar: integer overflow"},
        {"second statement",
         [](Database& db) {
             db.execute("INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES ('b');");
         },
         "prepare failed: INSERT INTO t (name) VALUES ('a'); INSERT INTO t (name) VALUES "
         "('b');: more than one statement"},
    };
    SQLiteDatabaseTestPeer peer(*database);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(failureMessage([&] { c.action(*database); }), c.message);
        // Nothing half done, nothing left running, and the connection still works.
        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(peer.busyStatementCount(), 0);
        EXPECT_TRUE(peer.lockIsFree());
    }
}

TEST_F(SQLiteDatabaseTest, OnlyOneStatementPerCall) {
    const char* accepted[] = {
        "SELECT 1; -- note",
        "SELECT 1",
        "SELECT 1;;\n  /* trailing */ ;\n",
        "SELECT 1; /* unterminated",
    };
    for (const char* sql : accepted) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(database->scalar(sql), SQLValue::integer(1));
        EXPECT_EQ(database->execute(sql), 0);
    }
    const char* refused[] = {
        "SELECT 1; SELECT 2;",
        "SELECT 1; -- note\nSELECT 2",
        "SELECT 1; /* x */ SELECT 2",
        "SELECT 1; garbage",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(database->query(sql), LexmoorError);
        EXPECT_THROW(database->execute(sql), LexmoorError);
    }
}

TEST_F(SQLiteDatabaseTest, FewerValuesBindNullEvenAfterTheStatementHadMore) {
    const std::string insert = "INSERT INTO t (id, name, note) VALUES (?, ?, ?);";
    database->execute(insert,
                      {SQLValue::integer(1), SQLValue::text("first"), SQLValue::text("kept")});
    database->execute(insert, {SQLValue::integer(2), SQLValue::text("second")});
    const auto rows = database->query("SELECT id, note FROM t ORDER BY id;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["note"], SQLValue::text("kept"));
    EXPECT_EQ(rows[1]["note"], SQLValue::null());
}

TEST_F(SQLiteDatabaseTest, NoStatementStaysBusyAfterACall) {
    for (int id = 1; id <= 3; ++id) {
        database->execute("INSERT INTO t (id, name) VALUES (?, 'n');", {SQLValue::integer(id)});
    }
    SQLiteDatabaseTestPeer peer(*database);
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"execute of a statement with rows", [&] { database->execute("SELECT id FROM t;"); }},
        {"pragma with a row", [&] { database->execute("PRAGMA journal_mode = WAL;"); }},
        {"query", [&] { database->query("SELECT id FROM t;"); }},
        {"queryOne", [&] { database->queryOne("SELECT id FROM t;"); }},
        {"scalar of several rows", [&] { database->scalar("SELECT id FROM t;"); }},
        {"failing step",
         [&] {
             EXPECT_ANY_THROW(database->query("SELECT abs(-9223372036854775807 - 1) FROM t;"));
         }},
    };
    for (const auto& [label, call] : calls) {
        SCOPED_TRACE(label);
        call();
        EXPECT_NE(sqlite3_next_stmt(peer.handle(), nullptr), nullptr);  // kept in the cache
        EXPECT_EQ(peer.busyStatementCount(), 0);
    }
}

TEST_F(SQLiteDatabaseTest, StatementCacheStaysBounded) {
    SQLiteDatabaseTestPeer peer(*database);
    for (int n = 0; n < 600; ++n) {
        const std::string sql = "SELECT " + std::to_string(n) + ";";
        ASSERT_EQ(database->scalar(sql), SQLValue::integer(n));
    }
    int prepared = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(peer.handle(), nullptr); statement != nullptr;
         statement = sqlite3_next_stmt(peer.handle(), statement)) {
        ++prepared;
    }
    EXPECT_GT(prepared, 0);
    EXPECT_LE(prepared, 256);
}

TEST_F(SQLiteDatabaseTest, ValuesRoundTripByKind) {
    const SQLValue values[] = {
        SQLValue::integer(std::numeric_limits<std::int64_t>::min()),
        SQLValue::real(0.1),
        SQLValue::real(-1e-300),
        SQLValue::text("Zoë ✍"),
        SQLValue::text(""),
        SQLValue::blob({0, 255, 7}),
        SQLValue::blob({}),  // a zero-length blob, not NULL
        SQLValue::null(),
    };
    for (const auto& value : values) {
        SCOPED_TRACE(textOf(value));
        EXPECT_EQ(database->scalar("SELECT ?;", {value}), value);
    }
    EXPECT_EQ(database->scalar("SELECT typeof(?);", {SQLValue::blob({})}), SQLValue::text("blob"));
}

TEST_F(SQLiteDatabaseTest, TextIsReadAsValidUTF8UpToItsFirstNul) {
    struct Case {
        const char* label;
        SQLValue::Bytes stored;
        std::string read;
    };
    const Case cases[] = {
        {"stray byte",
         {'a', 0xFF, 'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"cut sequence", {'a', 0xE2, 0x82}, "a\xEF\xBF\xBD"},
        {"surrogate", {0xED, 0xA0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"valid", {0xE2, 0x82, 0xAC}, "\xE2\x82\xAC"},
        {"inner NUL", {'a', 0, 'b'}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(database->scalar("SELECT CAST(? AS TEXT);", {SQLValue::blob(c.stored)}),
                  SQLValue::text(c.read));
    }
}

TEST_F(SQLiteDatabaseTest, ResultShapes) {
    EXPECT_EQ(database->scalar("SELECT id FROM t;"), std::nullopt);
    EXPECT_EQ(database->scalar("SELECT NULL;"), SQLValue::null());
    EXPECT_EQ(database->queryOne("SELECT id FROM t;"), std::nullopt);
    EXPECT_EQ(database->execute("UPDATE t SET name = 'x';"), 0);

    database->execute("INSERT INTO t (id, name) VALUES (41, 'a');");
    EXPECT_EQ(database->lastInsertRowID(), 41);
    EXPECT_EQ(database->execute("UPDATE t SET name = 'b';"), 1);

    const auto row = database->queryOne("SELECT 1 AS a, 2 AS a;");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ((*row)["a"], SQLValue::integer(2));  // the later column wins
    EXPECT_EQ(row->columnNames(), std::vector<std::string>{"a"});
}

TEST_F(SQLiteDatabaseTest, TransactionReturnsTheBodysValue) {
    EXPECT_EQ(database->transaction([] { return 7; }), 7);
    auto owned = database->transaction([] { return std::make_unique<int>(3); });
    EXPECT_EQ(*owned, 3);
}

TEST_F(SQLiteDatabaseTest, InnerSavepointRollsBackWhileOuterCommits) {
    SQLiteDatabaseTestPeer peer(*database);
    database->transaction([&] {
        EXPECT_EQ(peer.transactionDepth(), 1);
        database->execute("INSERT INTO t (name) VALUES ('outer');");
        EXPECT_THROW(database->transaction([&] {
            EXPECT_EQ(peer.transactionDepth(), 2);
            database->execute("INSERT INTO t (name) VALUES ('inner');");
            throw std::runtime_error("inner failed");
        }),
                     std::runtime_error);
        EXPECT_EQ(peer.transactionDepth(), 1);
        database->transaction([&] { database->execute("INSERT INTO t (name) VALUES ('kept');"); });
    });
    const auto rows = database->query("SELECT name FROM t ORDER BY id;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].string("name"), "outer");
    EXPECT_EQ(rows[1].string("name"), "kept");
    EXPECT_EQ(peer.transactionDepth(), 0);
}

TEST_F(SQLiteDatabaseTest, ThrowingBodyRollsBackAndRethrowsItsOwnError) {
    struct BodyError {
        int code;
    };
    SQLiteDatabaseTestPeer peer(*database);
    try {
        database->transaction([&] {
            database->execute("INSERT INTO t (name) VALUES ('gone');");
            throw BodyError{42};
        });
        FAIL() << "nothing was thrown";
    } catch (const BodyError& error) {
        EXPECT_EQ(error.code, 42);
    }
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(peer.transactionDepth(), 0);
    EXPECT_TRUE(peer.lockIsFree());
}

TEST_F(SQLiteDatabaseTest, FailingCommitRollsBackAndFreesTheLock) {
    database->execute("CREATE TABLE parent (id INTEGER PRIMARY KEY);");
    database->execute(
        "CREATE TABLE child (parent_id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY "
        "DEFERRED);");
    SQLiteDatabaseTestPeer peer(*database);
    const std::string message = failureMessage([&] {
        database->transaction([&] {
            database->execute("INSERT INTO t (name) VALUES ('with orphan');");
            database->execute("INSERT INTO child (parent_id) VALUES (99);");
        });
    });
    EXPECT_EQ(message, "FOREIGN KEY constraint failed");
    EXPECT_EQ(peer.transactionDepth(), 0);
    EXPECT_TRUE(peer.lockIsFree());
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(database->scalar("SELECT COUNT(*) FROM child;"), SQLValue::integer(0));

    // The connection is out of the failed transaction: the next one commits.
    database->transaction([&] { database->execute("INSERT INTO t (name) VALUES ('next');"); });
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(SQLiteDatabaseTest, CloseFinalizesEveryStatementAndIsFinal) {
    const std::string path = database->filePath().value();
    database->execute("INSERT INTO t (name) VALUES ('a');");
    database->query("SELECT * FROM t;");
    ASSERT_TRUE(std::filesystem::exists(path + "-wal"));

    database->close();
    // Only a connection that really closed checkpoints and removes its write-ahead log; one
    // kept open by an unfinalized statement would leave it behind.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
    database->close();

    EXPECT_EQ(failureMessage([&] { database->query("SELECT 1;"); }),
              "prepare failed: SELECT 1;: unknown error");
    EXPECT_EQ(failureMessage([&] { database->transaction([] {}); }), "unknown error");

    SQLiteDatabase reopened(path);
    EXPECT_EQ(reopened.scalar("SELECT name FROM t;"), SQLValue::text("a"));
}

// The stamp moves with every change of the data a reader could see, whoever made it, and
// only then; inside a transaction (which may yet be undone) there is none.
TEST_F(SQLiteDatabaseTest, ChangeStampMovesWithEveryChange) {
    const auto stamp = [this] { return database->changeStamp(); };
    database->execute("INSERT INTO t (name) VALUES ('a');");
    const auto start = stamp();
    ASSERT_TRUE(start.has_value());
    database->query("SELECT * FROM t;");
    EXPECT_EQ(stamp(), start);

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    SQLiteDatabase other(database->filePath().value());
    const Case cases[] = {
        {"own write", [&] { database->execute("UPDATE t SET name = name;"); }},
        {"own delete of every row", [&] { database->execute("DELETE FROM t;"); }},
        {"own schema change", [&] { database->execute("CREATE TABLE u (x);"); }},
        {"other connection's write", [&] { other.execute("INSERT INTO t (name) VALUES ('b');"); }},
        {"other connection's transaction",
         [&] { other.transaction([&] { other.execute("DELETE FROM t;"); }); }},
        {"own transaction", [&] {
             database->transaction(
                 [&] { database->execute("INSERT INTO t (name) VALUES ('c');"); });
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = stamp();
        ASSERT_TRUE(before.has_value());
        c.change();
        const auto after = stamp();
        ASSERT_TRUE(after.has_value());
        EXPECT_NE(after, before);
        EXPECT_EQ(stamp(), after);
    }

    database->transaction([&] {
        EXPECT_EQ(stamp(), std::nullopt);
        database->execute("INSERT INTO t (name) VALUES ('d');");
        EXPECT_EQ(stamp(), std::nullopt);
    });
    database->execute("BEGIN;");
    EXPECT_EQ(stamp(), std::nullopt);
    database->execute("ROLLBACK;");
    EXPECT_TRUE(stamp().has_value());
    database->close();
    EXPECT_EQ(stamp(), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
