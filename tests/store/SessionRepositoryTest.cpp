#include "store/SessionRepository.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes/RecordingDatabase.h"
#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "store/RepositoryTestSupport.h"

namespace lexmoor {
namespace {

class SessionRepositoryTest : public RepositoryFixture<SessionRepository> {
  protected:
    SessionRepositoryTest() {
        insertParentProjects(*database);
        insertParentDocuments(*database);
    }

    static Session session(std::string id, double start, std::optional<double> end) {
        return {.id = std::move(id),
                .startedAt = Date(start),
                .endedAt = end ? std::optional(Date(*end)) : std::nullopt,
                .activeRanges = {},
                .focusRanges = {}};
    }
};

TEST_F(SessionRepositoryTest, ListsComeInTheirOrders) {
    auto first = session("ended-100", 100, 150);
    first.projectID = "P1";
    auto open = session("open-300", 300, std::nullopt);
    open.projectID = "P1";
    auto second = session("ended-200", 200, 250);
    second.documentID = "D1";
    auto oldOpen = session("open-50", 50, std::nullopt);
    oldOpen.documentID = "D1";
    for (const auto& s : {first, open, second, oldOpen}) {
        repository.insert(s);
    }

    struct Case {
        const char* name;
        Ids actual;
        Ids expected;
    };
    const Case cases[] = {
        {"all", ids(repository.all()), {"open-300", "ended-200", "ended-100", "open-50"}},
        {"completed", ids(repository.completed()), {"ended-200", "ended-100"}},
        {"open, oldest first", ids(repository.openSessions()), {"open-50", "open-300"}},
        {"earliest", ids(repository.earliest()), {"open-50"}},
        {"latest", ids(repository.latest()), {"open-300"}},
        {"project", ids(repository.sessionsForProject("P1")), {"open-300", "ended-100"}},
        {"document", ids(repository.sessionsForDocument("D1")), {"ended-200", "open-50"}},
        // Start included, end excluded.
        {"interval",
         ids(repository.sessions(DateInterval{Date(100), Date(300)})),
         {"ended-200", "ended-100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual, c.expected);
    }
}

TEST_F(SessionRepositoryTest, CountsAndEmptiesTheTable) {
    EXPECT_EQ(repository.count(), 0);
    EXPECT_EQ(repository.earliest(), std::nullopt);
    EXPECT_EQ(repository.latest(), std::nullopt);

    repository.insert(session("a", 1, 2));
    repository.insert(session("b", 3, std::nullopt));
    EXPECT_EQ(repository.count(), 2);

    repository.deleteAll();
    EXPECT_EQ(repository.count(), 0);
    EXPECT_TRUE(repository.all().empty());
}

TEST_F(SessionRepositoryTest, UnknownProjectIsRefusedByTheForeignKey) {
    auto orphan = session("orphan", 1, 2);
    orphan.projectID = "no such project";

    try {
        repository.insert(orphan);
        ADD_FAILURE() << "the insert was accepted";
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::databaseUnavailable);
    }
    EXPECT_THROW(repository.upsert(orphan), LexmoorError);
    EXPECT_EQ(repository.count(), 0);
}

TEST_F(SessionRepositoryTest, StoredBadValuesReadWithTheirFallbacks) {
    database->execute(
        "INSERT INTO sessions (id, started_at, ended_at, active_seconds, focus_seconds, "
        "starting_word_count, words_added, net_word_change, session_type, notes, active_ranges, "
        "focus_ranges, is_recovered) VALUES "
        "('bad', 'dawn', 'dusk', 'long', x'00', 'many', 'lots', 12, 'Drafting', 5, 'null', "
        "'not json', 'yes'), "
        "('shape', 0, NULL, 0, 0, NULL, NULL, NULL, 'bogus', NULL, '{}', '[{\"start\":1}]', 2);");
    const Date before = clock->now();

    const auto bad = repository.find("bad");
    ASSERT_TRUE(bad);
    EXPECT_GE(bad->startedAt, before);
    EXPECT_EQ(bad->endedAt, std::nullopt);
    EXPECT_EQ(bad->activeSeconds, 0);
    EXPECT_EQ(bad->focusSeconds, 0);
    EXPECT_EQ(bad->startingWordCount, std::nullopt);
    EXPECT_EQ(bad->wordsAdded, std::nullopt);
    EXPECT_EQ(bad->netWordChange, 12);
    EXPECT_EQ(bad->sessionType, SessionType::unknown);  // letter case counts
    EXPECT_EQ(bad->notes, "5");
    EXPECT_TRUE(bad->activeRanges.empty());
    EXPECT_TRUE(bad->focusRanges.empty());
    EXPECT_FALSE(bad->isRecovered);

    const auto shape = repository.find("shape");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->sessionType, SessionType::unknown);
    EXPECT_TRUE(shape->activeRanges.empty());
    EXPECT_TRUE(shape->focusRanges.empty());
    EXPECT_TRUE(shape->isRecovered);
}

// The overlap read picks one of two index ranges for the sessions begun before the interval;
// whichever it picks, the same sessions come back in the same order.
TEST_F(SessionRepositoryTest, OverlappingFindsTheSameSessionsThroughEitherIndex) {
    const DateInterval interval{Date(1'000), Date(2'000)};
    for (const auto& s :
         {session("inside", 1'200, 1'300), session("across-start", 900, 1'100),
          session("ends-at-start", 800, 1'000), session("ended-before", 700, 999),
          session("open-before", 500, std::nullopt), session("open-inside", 1'500, std::nullopt),
          session("backwards-before", 950, 900), session("starts-at-end", 2'000, 2'100),
          session("text-end", 600, 650), session("unreadable-start", 100, 200)}) {
        repository.insert(s);
    }
    // Read as the moment of reading and as later than any start.
    database->execute("UPDATE sessions SET started_at = 'dawn' WHERE id = 'unreadable-start';");
    database->execute("UPDATE sessions SET ended_at = 'later' WHERE id = 'text-end';");
    const Ids expected{"unreadable-start", "open-inside",   "inside",
                       "across-start",     "ends-at-start", "text-end"};

    struct Case {
        const char* name;
        double fillerStart;  // sessions far from the interval tilt the choice of index
        bool readsByStart;
    };
    const Case cases[] = {
        {"many sessions long before", -100'000, false},
        {"many sessions long after", 100'000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->transaction([&] {
            database->execute("DELETE FROM sessions WHERE id LIKE 'filler-%';");
            for (int index = 0; index < 600; ++index) {
                repository.insert(session("filler-" + std::to_string(index), c.fillerStart + index,
                                          c.fillerStart + index + 1));
            }
        });
        auto recorder = std::make_shared<fakes::RecordingDatabase>(database);
        EXPECT_EQ(ids(SessionRepository(recorder).sessionsOverlapping(interval)), expected);
        ASSERT_EQ(recorder->statements().size(), 2U);
        EXPECT_EQ(recorder->statements()[1].sql.find("+ended_at") != std::string::npos,
                  c.readsByStart);
    }
}

}  // namespace
}  // namespace lexmoor
