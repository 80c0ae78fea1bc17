// What every repository with an update does alike: writes, reads, upserts, deletes, refuses a
// stored identifier, and maps a row without identifier or times to its fallbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "store/DocumentRepository.h"
#include "store/GoalRepository.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/RepositoryTestSupport.h"
#include "store/SessionRepository.h"
#include "store/SprintRepository.h"

namespace lexmoor {
namespace {

// Each case: a sample with every optional field present and fractional times, a copy that
// differs in every column but the identifier, the table, and the record an empty row maps to
// (its identifier and times taken from the mapped record, which the test checks apart).
struct ProjectCase {
    using Repository = ProjectRepository;
    using Record = Project;
    static constexpr const char* table = "projects";

    static Project sample() {
        return {.id = "R1",
                .title = "Ledger",
                .type = ProjectType::novella,
                .description = "A description",
                .status = ProjectStatus::drafting,
                .targetWordCount = 40000,
                .startingWordCount = 1200,
                .currentWordCount = 5300,
                .deadline = Date(1.8e9 + 0.25),
                .createdAt = Date(1.7e9 + 0.125),
                .startedAt = Date(1.7e9 + 10.5),
                .completedAt = Date(1.75e9 + 0.75),
                .archivedAt = Date(1.76e9 + 0.5)};
    }
    static Project changed(const Project& p) {
        return {.id = p.id,
                .title = "Ledger, second draft",
                .type = ProjectType::screenplay,
                .description = std::nullopt,
                .status = ProjectStatus::published,
                .targetWordCount = std::nullopt,
                .startingWordCount = 7,
                .currentWordCount = 9,
                .deadline = std::nullopt,
                .createdAt = Date(1.6e9 + 0.5),
                .startedAt = std::nullopt,
                .completedAt = std::nullopt,
                .archivedAt = std::nullopt};
    }
    static std::vector<Date> readTimes(const Project& m) { return {m.createdAt}; }
    static Project fallback(const Project& m) {
        return {.id = m.id,
                .title = "Untitled",
                .type = ProjectType::other,
                .status = ProjectStatus::idea,
                .createdAt = m.createdAt};
    }
};

struct DocumentCase {
    using Repository = DocumentRepository;
    using Record = Document;
    static constexpr const char* table = "documents";

    static Document sample() {
        return {.id = "R1",
                .projectID = "P1",
                .applicationID = "A1",
                .displayName = "Chapter 1",
                .stableIdentifier = "provider:42",
                .filePath = "/home/w/Chapter 1.odt",
                .createdAt = Date(1.7e9 + 0.125),
                .lastSeenAt = Date(1.7e9 + 60.5)};
    }
    static Document changed(const Document& d) {
        return {.id = d.id,
                .projectID = "P2",
                .applicationID = std::nullopt,
                .displayName = "Chapter One",
                .stableIdentifier = std::nullopt,
                .filePath = "/home/w/Chapter One.odt",
                .createdAt = Date(1.6e9 + 0.5),
                .lastSeenAt = Date(1.7e9 + 99.25)};
    }
    static std::vector<Date> readTimes(const Document& m) { return {m.createdAt, m.lastSeenAt}; }
    static Document fallback(const Document& m) {
        return {.id = m.id,
                .displayName = "Untitled",
                .createdAt = m.createdAt,
                .lastSeenAt = m.lastSeenAt};
    }
};

struct SessionCase {
    using Repository = SessionRepository;
    using Record = Session;
    static constexpr const char* table = "sessions";

    static Session sample() {
        return {.id = "R1",
                .projectID = "P1",
                .documentID = "D1",
                .applicationID = "A1",
                .startedAt = Date(1.7e9 + 0.125),
                .endedAt = Date(1.7e9 + 1800.5),
                .activeSeconds = 1500.25,
                .focusSeconds = 1200.75,
                .startingWordCount = 1000,
                .endingWordCount = 1450,
                .wordsAdded = 500,
                .wordsRemoved = 50,
                .netWordChange = 450,
                .sessionType = SessionType::drafting,
                .notes = "Good run",
                .activeRanges = {TimeRange(Date(1.7e9 + 0.125), Date(1.7e9 + 900.5)),
                                 TimeRange(Date(1.7e9 + 1000.0), Date(1.7e9 + 1600.75))},
                .focusRanges = {TimeRange(Date(1.7e9 + 10.5), Date(1.7e9 + 1210.25))},
                .isRecovered = true};
    }
    static Session changed(const Session& s) {
        return {.id = s.id,
                .projectID = "P2",
                .documentID = "D2",
                .applicationID = "A2",
                .startedAt = Date(1.7e9 + 5.5),
                .endedAt = std::nullopt,
                .activeSeconds = 3,
                .focusSeconds = 2,
                .startingWordCount = std::nullopt,
                .endingWordCount = std::nullopt,
                .wordsAdded = std::nullopt,
                .wordsRemoved = std::nullopt,
                .netWordChange = -20,
                .sessionType = SessionType::proofreading,
                .notes = std::nullopt,
                .activeRanges = {},
                .focusRanges = {TimeRange(Date(1.7e9 + 6.0), Date(1.7e9 + 8.0))},
                .isRecovered = false};
    }
    static std::vector<Date> readTimes(const Session& m) { return {m.startedAt}; }
    static Session fallback(const Session& m) {
        return {.id = m.id, .startedAt = m.startedAt, .activeRanges = {}, .focusRanges = {}};
    }
};

struct GoalCase {
    using Repository = GoalRepository;
    using Record = Goal;
    static constexpr const char* table = "goals";

    static Goal sample() {
        return {.id = "R1",
                .projectID = "P1",
                .period = GoalPeriod::weekly,
                .metric = GoalMetric::activeMinutes,
                .target = 300.5,
                .startDate = Date(1.7e9 + 0.125),
                .endDate = Date(1.8e9 + 0.5),
                .enabled = false,
                .createdAt = Date(1.7e9 + 0.25)};
    }
    static Goal changed(const Goal& g) {
        return {.id = g.id,
                .projectID = std::nullopt,
                .period = GoalPeriod::deadline,
                .metric = GoalMetric::sessions,
                .target = 12,
                .startDate = Date(1.6e9 + 0.5),
                .endDate = std::nullopt,
                .enabled = true,
                .createdAt = Date(1.6e9 + 0.75)};
    }
    static std::vector<Date> readTimes(const Goal& m) { return {m.startDate, m.createdAt}; }
    static Goal fallback(const Goal& m) {
        return {.id = m.id,
                .period = GoalPeriod::daily,
                .metric = GoalMetric::words,
                .target = 0,
                .startDate = m.startDate,
                .enabled = true,
                .createdAt = m.createdAt};
    }
};

struct MilestoneCase {
    using Repository = MilestoneRepository;
    using Record = Milestone;
    static constexpr const char* table = "milestones";

    static Milestone sample() {
        return {.id = "R1",
                .projectID = "P1",
                .title = "First draft",
                .targetValue = 50000.5,
                .metric = GoalMetric::words,
                .completedAt = Date(1.75e9 + 0.5),
                .createdAt = Date(1.7e9 + 0.125)};
    }
    static Milestone changed(const Milestone& m) {
        return {.id = m.id,
                .projectID = "P2",
                .title = "Revision",
                .targetValue = std::nullopt,
                .metric = std::nullopt,
                .completedAt = std::nullopt,
                .createdAt = Date(1.6e9 + 0.25)};
    }
    static std::vector<Date> readTimes(const Milestone& m) { return {m.createdAt}; }
    static Milestone fallback(const Milestone& m) { return {.id = m.id, .createdAt = m.createdAt}; }
};

struct SprintCase {
    using Repository = SprintRepository;
    using Record = Sprint;
    static constexpr const char* table = "sprints";

    static Sprint sample() {
        return {.id = "R1",
                .projectID = "P1",
                .sessionID = "no such session",
                .sessionType = SessionType::editing,
                .plannedSeconds = 1500.5,
                .targetWords = 400,
                .startedAt = Date(1.7e9 + 0.125),
                .endedAt = Date(1.7e9 + 1501.25),
                .netWords = -12,
                .activeSeconds = 1400.75,
                .status = Sprint::Status::cancelled,
                .createdAt = Date(1.7e9 + 0.0625)};
    }
    static Sprint changed(const Sprint& s) {
        return {.id = s.id,
                .projectID = std::nullopt,
                .sessionID = std::nullopt,
                .sessionType = SessionType::research,
                .plannedSeconds = 600,
                .targetWords = std::nullopt,
                .startedAt = Date(1.6e9 + 0.5),
                .endedAt = std::nullopt,
                .netWords = std::nullopt,
                .activeSeconds = 0,
                .status = Sprint::Status::completed,
                .createdAt = Date(1.6e9 + 0.25)};
    }
    static std::vector<Date> readTimes(const Sprint& m) { return {m.startedAt, m.createdAt}; }
    static Sprint fallback(const Sprint& m) {
        return {.id = m.id, .startedAt = m.startedAt, .createdAt = m.createdAt};
    }
};

template <class Case>
class RepositoryContract : public RepositoryFixture<typename Case::Repository> {
  protected:
    using Record = typename Case::Record;

    // The parent rows the samples point at.
    RepositoryContract() {
        insertParentProjects(*this->database);
        insertParentApplications(*this->database);
        insertParentDocuments(*this->database);
        parentRows = tableRows();
    }

    // Rows of the table besides the parents the fixture put there.
    std::int64_t rowCount() { return tableRows() - parentRows; }

    std::int64_t tableRows() {
        return this->database->scalar(std::string("SELECT COUNT(*) FROM ") + Case::table + ";")
            ->intValue()
            .value();
    }

    const Record record = Case::sample();
    const Record changed = Case::changed(record);
    std::int64_t parentRows = 0;
};

using Cases =
    ::testing::Types<ProjectCase, DocumentCase, SessionCase, GoalCase, MilestoneCase, SprintCase>;
TYPED_TEST_SUITE(RepositoryContract, Cases);

TYPED_TEST(RepositoryContract, InsertsFindsUpdatesAndDeletes) {
    ASSERT_NE(this->changed, this->record);

    this->repository.insert(this->record);
    EXPECT_EQ(this->repository.find(this->record.id), this->record);

    this->repository.update(this->changed);
    EXPECT_EQ(this->repository.find(this->record.id), this->changed);

    this->repository.delete_(this->record.id);
    EXPECT_EQ(this->repository.find(this->record.id), std::nullopt);
    EXPECT_EQ(this->rowCount(), 0);
}

TYPED_TEST(RepositoryContract, UpsertInsertsOnceThenUpdatesInPlace) {
    this->repository.upsert(this->record);
    EXPECT_EQ(this->repository.find(this->record.id), this->record);

    this->repository.upsert(this->changed);
    EXPECT_EQ(this->repository.find(this->record.id), this->changed);
    EXPECT_EQ(this->rowCount(), 1);
}

TYPED_TEST(RepositoryContract, UnknownIdentifierChangesNothingAndIsNoError) {
    this->repository.insert(this->record);
    auto stranger = this->changed;
    stranger.id = "unknown";

    this->repository.update(stranger);
    this->repository.delete_("unknown");

    EXPECT_EQ(this->repository.find(this->record.id), this->record);
    EXPECT_EQ(this->repository.find("unknown"), std::nullopt);
    EXPECT_EQ(this->rowCount(), 1);
}

TYPED_TEST(RepositoryContract, StoredIdentifierIsRefusedAndKeepsTheRow) {
    this->repository.insert(this->record);
    EXPECT_THROW(this->repository.insert(this->changed), LexmoorError);
    EXPECT_EQ(this->repository.find(this->record.id), this->record);
}

TYPED_TEST(RepositoryContract, RowWithoutIdentifierOrTimesTakesFallbacks) {
    // The schema forbids these NULLs, so the row is built by hand.
    const Row row(Row::Storage{{"id", SQLValue::null()},
                               {"created_at", SQLValue::null()},
                               {"started_at", SQLValue::null()}});
    const auto first = TypeParam::Repository::map(row, *this->clock);
    const auto second = TypeParam::Repository::map(row, *this->clock);

    EXPECT_TRUE(isUUIDString(first.id)) << first.id;
    EXPECT_NE(first.id, second.id);
    // The time of reading is the repository's clock's, never the system's.
    for (const Date time : TypeParam::readTimes(first)) {
        EXPECT_EQ(time, kFarFromToday);
    }
    EXPECT_EQ(first, TypeParam::fallback(first));
}

}  // namespace
}  // namespace lexmoor
