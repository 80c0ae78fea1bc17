#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "model/Project.h"
#include "model/Session.h"
#include "statistics/StatisticsService.h"
#include "store/DailyAggregateRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/StoreFixture.h"

namespace lexmoor::testing {

// A migrated in-memory store, a settable clock and the real statistics service in UTC days,
// with helpers to seed and read rows. `database` may be swapped for a wrapper around `store`
// before the first service is made.
struct ServicesHarness {
    std::shared_ptr<Database> store = makeMigratedDatabase();
    std::shared_ptr<Database> database = store;
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16));
    CalendarContext calendar = calendarIn("UTC");

    std::shared_ptr<StatisticsService> statistics() {
        if (!statistics_) {
            statistics_ = std::make_shared<StatisticsService>(database, clock, calendar,
                                                              UserSettings::defaultSettings());
        }
        return statistics_;
    }

    void addProject(const std::string& id, std::int64_t startingWords = 0) const {
        ProjectRepository(store, clock)
            .insert(Project{.id = id,
                            .title = "Project " + id,
                            .startingWordCount = startingWords,
                            .currentWordCount = startingWords,
                            .createdAt = utc(2024, 1, 1)});
    }
    std::optional<Project> project(const std::string& id) const {
        return ProjectRepository(store, clock).find(id);
    }

    // A closed session of `minutes`, all of it active in one range.
    static Session closedSession(const std::string& id, Date start, double minutes,
                                 std::optional<std::int64_t> netWords = std::nullopt,
                                 std::optional<std::string> projectID = std::nullopt) {
        const double seconds = minutes * 60;
        return Session{.id = id,
                       .projectID = std::move(projectID),
                       .startedAt = start,
                       .endedAt = start + seconds,
                       .activeSeconds = seconds,
                       .netWordChange = netWords,
                       .sessionType = SessionType::drafting,
                       .activeRanges = {TimeRange(start, start + seconds)},
                       .focusRanges = {}};
    }
    void insert(const Session& session) const { SessionRepository(store, clock).insert(session); }
    std::optional<Session> session(const std::string& id) const {
        return SessionRepository(store, clock).find(id);
    }
    std::int64_t sessionCount() const { return SessionRepository(store, clock).count(); }

    // The stored aggregate of the day holding `date`, in the harness's calendar.
    std::optional<DailyAggregate> aggregate(Date date) const {
        return DailyAggregateRepository(store, clock).find(calendar.dayKey(date));
    }
    std::vector<DailyAggregate> aggregates() const {
        return DailyAggregateRepository(store, clock).all();
    }

  private:
    std::shared_ptr<StatisticsService> statistics_;
};

}  // namespace lexmoor::testing
