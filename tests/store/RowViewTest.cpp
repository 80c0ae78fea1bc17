#include "store/RowView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/ForwardingDatabase.h"
#include "model/LexmoorError.h"
#include "model/TimeRange.h"
#include "store/SQLValuePrinter.h"
#include "store/SQLiteDatabase.h"
#include "store/SQLiteDatabaseTestPeer.h"
#include "support/TemporaryFolder.h"

namespace lexmoor {
namespace {

using testing::TemporaryFolder;

// Streams through the default over queryRows, as an implementation without its own view does.
class RowsStreamingDatabase final : public fakes::ForwardingDatabase {
  public:
    using ForwardingDatabase::ForwardingDatabase;

    std::size_t rowQueries = 0;

  protected:
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        ++rowQueries;
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        Database::eachRow(sql, parameters, body);
    }
};

class ForEachRowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sqlite = std::make_shared<SQLiteDatabase>(folder.file("Quorvane.sqlite"));
        sqlite->execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v);");
        // Odd stored values as well as plain ones: texts that are not valid UTF-8 or hold a
        // NUL, numbers stored as text, JSON ranges as text and as a blob.
        const char* const values[] = {
            "42",
            "-7.5",
            "'1700000000'",
            "' 12'",
            "'plain'",
            "'caf\xC3\xA9 \xE2\x80\x94 ok'",
            "CAST(X'61FF62C3' AS TEXT)",
            "CAST(X'EDA08041' AS TEXT)",
            "CAST(X'610062' AS TEXT)",
            "''",
            "X'0102FF'",
            "X''",
            "NULL",
            "'[{\"start\":10,\"end\":20.5}]'",
            "'[{\"start\":10,\"end\":'",
            "CAST('[{\"start\":1,\"end\":2}]' AS BLOB)",
            "9223372036854775807",
            "1e300",
        };
        for (const char* value : values) {
            sqlite->execute(std::string("INSERT INTO t (v) VALUES (") + value + ");");
        }
    }

    TemporaryFolder folder;
    std::shared_ptr<SQLiteDatabase> sqlite;
};

// The streamed row gives what the built row gives, through SQLite's own view and through the
// default over queryRows that every other implementation inherits.
TEST_F(ForEachRowTest, ViewsEqualTheRowsOfAQuery) {
    const std::string sql = "SELECT v, id FROM t ORDER BY id;";
    const std::vector<Row> rows = sqlite->query(sql);
    ASSERT_EQ(rows.size(), 18U);
    RowsStreamingDatabase byRows(sqlite);
    for (Database* database : std::vector<Database*>{sqlite.get(), &byRows}) {
        SCOPED_TRACE(database == sqlite.get() ? "SQLite" : "default");
        std::size_t index = 0;
        database->forEachRow(sql, {}, [&](const RowView& view) {
            ASSERT_LT(index, rows.size());
            const SQLValue& expected = rows[index++]["v"];
            SCOPED_TRACE(::testing::PrintToString(expected));
            EXPECT_EQ(view.columnCount(), 2U);
            EXPECT_EQ(view.kind(0), expected.kind());
            EXPECT_EQ(view.value(0), expected);
            EXPECT_TRUE(view.isNull(2));
            EXPECT_EQ(view.value(2), SQLValue::null());
            EXPECT_EQ(view.integer(1), static_cast<std::int64_t>(index));
            EXPECT_EQ(view.intValue(0), expected.intValue());
            EXPECT_EQ(view.int64Value(0), expected.int64Value());
            EXPECT_EQ(view.doubleValue(0), expected.doubleValue());
            EXPECT_EQ(view.dateValue(0), expected.dateValue());
            EXPECT_EQ(view.stringValue(0), expected.stringValue());
            Row row(std::make_shared<const std::vector<std::string>>(1, "v"), {expected});
            EXPECT_EQ(view.decodeJSON<std::vector<TimeRange>>(0),
                      row.decodeJSON<std::vector<TimeRange>>("v"));
            switch (expected.kind()) {
                case SQLValue::Kind::text:
                    EXPECT_EQ(view.text(0), std::get<std::string>(expected.storage()));
                    EXPECT_FALSE(view.blob(0));
                    break;
                case SQLValue::Kind::blob: {
                    const auto bytes = view.blob(0);
                    ASSERT_TRUE(bytes);
                    EXPECT_EQ(SQLValue::Bytes(bytes->begin(), bytes->end()),
                              std::get<SQLValue::Bytes>(expected.storage()));
                    EXPECT_FALSE(view.text(0));
                    break;
                }
                case SQLValue::Kind::integer:
                    EXPECT_EQ(view.integer(0), std::get<std::int64_t>(expected.storage()));
                    EXPECT_FALSE(view.real(0));
                    break;
                case SQLValue::Kind::real:
                    EXPECT_EQ(view.real(0), std::get<double>(expected.storage()));
                    EXPECT_FALSE(view.integer(0));
                    break;
                case SQLValue::Kind::null:
                    EXPECT_FALSE(view.text(0));
                    EXPECT_FALSE(view.integer(0));
                    break;
            }
        });
        EXPECT_EQ(index, rows.size());
    }
    // Every streamed read went through queryRows on the default path.
    EXPECT_EQ(byRows.rowQueries, 1U);
}

TEST_F(ForEachRowTest, ParametersAreBound) {
    std::vector<std::int64_t> ids;
    sqlite->forEachRow("SELECT id FROM t WHERE id > ?1 AND id <= ?2 ORDER BY id DESC;",
                       {SQLValue::integer(3), SQLValue::integer(6)},
                       [&](const RowView& row) { ids.push_back(*row.integer(0)); });
    EXPECT_EQ(ids, (std::vector<std::int64_t>{6, 5, 4}));
}

TEST_F(ForEachRowTest, AThrowingBodyLeavesTheConnectionUsable) {
    const SQLiteDatabaseTestPeer peer(*sqlite);
    const std::string sql = "SELECT id FROM t ORDER BY id;";
    int seen = 0;
    EXPECT_THROW(sqlite->forEachRow(sql, {},
                                    [&](const RowView&) {
                                        if (++seen == 2) {
                                            throw std::runtime_error("stop");
                                        }
                                    }),
                 std::runtime_error);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(peer.busyStatementCount(), 0);
    EXPECT_TRUE(peer.lockIsFree());

    // The same statement starts again from its first row, and writes go through.
    std::vector<std::int64_t> ids;
    sqlite->forEachRow(sql, {}, [&](const RowView& row) { ids.push_back(*row.integer(0)); });
    ASSERT_EQ(ids.size(), 18U);
    EXPECT_EQ(ids.front(), 1);
    sqlite->transaction([&] { sqlite->execute("DELETE FROM t WHERE id > 1;"); });
    EXPECT_EQ(sqlite->query(sql).size(), 1U);
}

TEST_F(ForEachRowTest, FailuresAreReportedAsQueriesReportThem) {
    const auto message = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const LexmoorError& error) {
            EXPECT_EQ(error.errorCase(), LexmoorError::Case::databaseUnavailable);
            return error.message();
        }
        return std::string("nothing thrown");
    };
    const std::string sql = "SELECT nope FROM t;";
    EXPECT_EQ(message([&] { sqlite->forEachRow(sql, {}, [](const RowView&) {}); }),
              message([&] { sqlite->query(sql); }));
    const SQLiteDatabaseTestPeer peer(*sqlite);
    EXPECT_TRUE(peer.lockIsFree());
}

}  // namespace
}  // namespace lexmoor
