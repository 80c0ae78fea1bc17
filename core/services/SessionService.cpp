#include "services/SessionService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/CalendarContext.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/TimeRange.h"
#include "model/Uuid.h"
#include "services/ProjectWordCount.h"
#include "services/StorableDates.h"
#include "statistics/SessionTimelineBuilder.h"

namespace lexmoor {
namespace {

constexpr const char* kNoWordsMessage =
    "A session must add or remove at least one word to be recorded.";
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Seconds a person typed in: not a number reads 0, negatives 0.
double nonNegativeSeconds(double seconds) {
    return std::isnan(seconds) ? 0.0 : std::max(seconds, 0.0);
}

// One range from the start lasting `seconds`, or none for no time.
std::vector<TimeRange> rangeFrom(Date start, double seconds) {
    if (seconds > 0) {
        return {TimeRange(start, start + seconds)};
    }
    return {};
}

void requireStorable(const Session& session) {
    storable::requireDate(session.startedAt, "A session's start");
    if (session.endedAt) {
        storable::requireDate(*session.endedAt, "A session's end");
    }
    if (!std::isfinite(session.activeSeconds) || !std::isfinite(session.focusSeconds)) {
        throw LexmoorError::invalidData("A session's active and focus time must be finite.");
    }
}

}  // namespace

SessionService::SessionService(std::shared_ptr<Database> database,
                               std::shared_ptr<StatisticsService> statistics,
                               std::shared_ptr<const DateProviding> dateProvider,
                               std::shared_ptr<OpenSessionEnding> openSessions)
    : database_(std::move(database)),
      statistics_(std::move(statistics)),
      dateProvider_(std::move(dateProvider)),
      openSessions_(std::move(openSessions)),
      sessionRepository_(database_, dateProvider_),
      projectRepository_(database_, dateProvider_),
      milestoneRepository_(database_, dateProvider_),
      snapshotRepository_(database_, dateProvider_),
      eventRepository_(database_, dateProvider_),
      storeFailures_(Log::database(), dateProvider_) {}

// MARK: - Reading

std::vector<Session> SessionService::sessions(const SessionFilter& filter) const {
    return sessionRepository_.sessions(filter);
}

std::vector<Session> SessionService::recentSessions(std::int64_t limit) const {
    return sessionRepository_.recentSessions(limit);
}

std::vector<Session> SessionService::sessionsForProject(const std::string& projectID) const {
    return sessionRepository_.sessionsForProject(projectID);
}

std::map<std::string, Date, std::less<>> SessionService::lastSessionStartByProject() const {
    return sessionRepository_.lastStartByProject();
}

std::vector<Session> SessionService::sessionsForApplication(
    const std::string& applicationID) const {
    return sessionRepository_.sessions(SessionFilter{.applicationID = applicationID});
}

std::vector<Session> SessionService::allSessions() const {
    return sessionRepository_.all();
}

std::optional<Session> SessionService::session(const std::string& id) const {
    return sessionRepository_.find(id);
}

std::vector<ActivityEvent> SessionService::activityEvents(const std::string& sessionID) {
    return storeFailures_.attempt(
        "session events", [&] { return eventRepository_.eventsForSession(sessionID); },
        std::vector<ActivityEvent>());
}

std::vector<WordCountSnapshot> SessionService::wordCountSnapshots(Date from, Date to) {
    if (!(from <= to)) {
        return {};
    }
    return storeFailures_.attempt(
        "word-count samples",
        [&] {
            return snapshotRepository_.snapshots(DateInterval{from, to});
        },
        std::vector<WordCountSnapshot>());
}

SessionTimeline SessionService::timeline(const Session& session) {
    const Date now = dateProvider_->now();
    std::vector<WordCountSnapshot> snapshots =
        wordCountSnapshots(session.startedAt, session.endedAt.value_or(now));
    if (session.documentID) {
        std::vector<WordCountSnapshot> ofDocument;
        std::copy_if(snapshots.begin(), snapshots.end(), std::back_inserter(ofDocument),
                     [&](const WordCountSnapshot& snapshot) {
                         return snapshot.documentID == session.documentID;
                     });
        // Samples of another document still show the session's progress when it has none.
        if (!ofDocument.empty()) {
            snapshots = std::move(ofDocument);
        }
    }
    return SessionTimelineBuilder::build(session, activityEvents(session.id), snapshots, now);
}

// MARK: - Edits

bool SessionService::endIfOpen(const std::string& sessionID) const {
    return openSessions_ && openSessions_->endIfOpen(sessionID);
}

void SessionService::deleteSession(const std::string& id) {
    endIfOpen(id);
    database_->transaction([&] {
        const std::optional<Session> existing = sessionRepository_.find(id);
        sessionRepository_.delete_(id);
        statistics_->rebuildDailyAggregates();
        if (existing) {
            refreshProjectWordCount(existing->projectID);
        }
    });
}

void SessionService::updateSession(const Session& session) {
    const bool ended = endIfOpen(session.id);
    database_->transaction([&] {
        const std::optional<Session> previous = sessionRepository_.find(session.id);
        if (ended && !previous) {
            // The engine discarded it on ending (too short to keep): nothing left to edit.
            return;
        }
        Session edited = session;
        if (ended && edited.isOpen()) {
            // The copy was read while the engine was still measuring; what it measured up to
            // the end is the stored record's.
            edited.endedAt = previous->endedAt;
            edited.activeSeconds = previous->activeSeconds;
            edited.focusSeconds = previous->focusSeconds;
            edited.activeRanges = previous->activeRanges;
            edited.focusRanges = previous->focusRanges;
            edited.endingWordCount = previous->endingWordCount;
            edited.wordsAdded = previous->wordsAdded;
            edited.wordsRemoved = previous->wordsRemoved;
            edited.netWordChange = previous->netWordChange;
        }
        const bool timesMoved = previous && (previous->startedAt != edited.startedAt ||
                                             previous->endedAt != edited.endedAt);
        const Session stored = reconciled(edited, previous);
        requireStorable(stored);
        sessionRepository_.update(stored);
        std::vector<const Session*> spans{&stored};
        // The days the session no longer touches must lose it.
        if (timesMoved) {
            spans.push_back(&*previous);
        }
        rebuildAffectedDays(spans);
        refreshProjectWordCounts(stored.projectID,
                                 previous ? previous->projectID : std::optional<std::string>());
    });
}

void SessionService::setNotes(const std::string& sessionID,
                              const std::optional<std::string>& notes) {
    endIfOpen(sessionID);
    database_->transaction([&] {
        std::optional<Session> session = sessionRepository_.find(sessionID);
        if (!session) {
            return;
        }
        session->notes = notes;
        sessionRepository_.update(*session);
    });
}

void SessionService::setSessionType(const std::string& sessionID, SessionType type) {
    endIfOpen(sessionID);
    database_->transaction([&] {
        std::optional<Session> session = sessionRepository_.find(sessionID);
        if (!session) {
            return;
        }
        session->sessionType = type;
        sessionRepository_.update(*session);
    });
}

void SessionService::assignProject(const std::string& sessionID,
                                   const std::optional<std::string>& projectID) {
    endIfOpen(sessionID);
    database_->transaction([&] {
        std::optional<Session> session = sessionRepository_.find(sessionID);
        if (!session) {
            return;
        }
        const std::optional<std::string> previous = session->projectID;
        session->projectID = projectID;
        sessionRepository_.update(*session);
        refreshProjectWordCounts(projectID, previous);
    });
}

void SessionService::correctDuration(const std::string& sessionID, double activeSeconds) {
    // Infinity would close an open session at no date at all.
    if (activeSeconds == kInfinity) {
        throw LexmoorError::invalidData("An active time must be a finite number of seconds.");
    }
    const double value = nonNegativeSeconds(activeSeconds);
    // The engine ends its open session now; the correction still ends it where an open
    // session ends, at start plus the value.
    const bool ended = endIfOpen(sessionID);
    database_->transaction([&] {
        const std::optional<Session> previous = sessionRepository_.find(sessionID);
        if (!previous) {
            return;
        }
        const bool closing = previous->isOpen() || ended;
        Session session = *previous;
        session.activeSeconds = value;
        if (closing) {
            session.endedAt = session.startedAt + value;
        }
        session.activeRanges.clear();
        if (value > 0) {
            const Date end = std::min(*session.endedAt, session.startedAt + value,
                                      [](Date a, Date b) { return a < b; });
            if (end > session.startedAt) {
                session.activeRanges.emplace_back(session.startedAt, end);
            }
        }
        requireStorable(session);
        sessionRepository_.update(session);
        std::vector<const Session*> spans{&session};
        // A session closed here ran until now in the aggregates built while it was open.
        if (closing) {
            spans.push_back(&*previous);
        }
        rebuildAffectedDays(spans);
    });
}

Session SessionService::addManualSession(const std::optional<std::string>& projectID, Date date,
                                         std::int64_t words, double activeSeconds,
                                         SessionType sessionType,
                                         const std::optional<std::string>& notes) {
    if (words == 0) {
        throw LexmoorError::invalidData(kNoWordsMessage);
    }
    // The one count whose removed words (its negation) cannot be held.
    if (words == std::numeric_limits<std::int64_t>::min()) {
        throw LexmoorError::invalidData("A session's word count is out of range.");
    }
    if (activeSeconds == kInfinity) {
        throw LexmoorError::invalidData("An active time must be a finite number of seconds.");
    }
    const double duration = nonNegativeSeconds(activeSeconds);
    Session session{
        .id = makeUUIDString(),
        .projectID = projectID,
        .startedAt = date,
        .endedAt = date + duration,
        .activeSeconds = duration,
        .focusSeconds = 0,
        .wordsAdded = words > 0 ? std::optional<std::int64_t>(words) : std::nullopt,
        .wordsRemoved = words < 0 ? std::optional<std::int64_t>(-words) : std::nullopt,
        .netWordChange = words,
        .sessionType = sessionType,
        .notes = notes,
        .activeRanges = rangeFrom(date, duration),
        .focusRanges = {},
        .isRecovered = false,
    };
    requireStorable(session);
    database_->transaction([&] {
        sessionRepository_.insert(session);
        rebuildAffectedDays({&session});
        refreshProjectWordCount(session.projectID);
    });
    return session;
}

// MARK: - Derived data

void SessionService::refreshProjectWordCount(const std::optional<std::string>& projectID) {
    if (!projectID) {
        return;
    }
    try {
        const std::optional<Project> project = storeFailures_.attempt(
            "project lookup", [&] { return projectRepository_.find(*projectID); },
            std::optional<Project>());
        if (!project) {
            return;
        }
        const std::vector<WordCountSnapshot> snapshots = storeFailures_.attempt(
            "project samples", [&] { return snapshotRepository_.snapshotsForProject(*projectID); },
            std::vector<WordCountSnapshot>());
        std::vector<Session> sessions;
        if (snapshots.empty()) {
            sessions = storeFailures_.attempt(
                "project sessions",
                [&] { return sessionRepository_.sessionsForProject(*projectID); },
                std::vector<Session>());
        }
        const std::int64_t count = projectwordcount::compute(*project, snapshots, sessions);
        storeFailures_.attempt("project word count", [&] {
            projectRepository_.updateCurrentWordCount(*projectID, count);
        });

        const std::vector<Milestone> milestones = storeFailures_.attempt(
            "project milestones",
            [&] { return milestoneRepository_.milestonesForProject(*projectID); },
            std::vector<Milestone>());
        for (Milestone milestone : milestones) {
            if (projectwordcount::completes(milestone, count)) {
                milestone.completedAt = dateProvider_->now();
                storeFailures_.attempt("milestone completion",
                                       [&] { milestoneRepository_.update(milestone); });
            }
        }
    } catch (const std::exception&) {
        // Callers rely on this never failing; the store's own errors were logged above.
        Log::database().error("Project word count refresh failed");
    }
}

void SessionService::refreshProjectWordCounts(const std::optional<std::string>& current,
                                              const std::optional<std::string>& previous) {
    refreshProjectWordCount(current);
    if (previous && previous != current) {
        refreshProjectWordCount(previous);
    }
}

void SessionService::rebuildAffectedDays(const std::vector<const Session*>& sessions) {
    const CalendarContext calendar = statistics_->calendar();
    const Date now = dateProvider_->now();
    std::vector<Date> days;
    for (const Session* session : sessions) {
        const Date start = session->startedAt;
        Date end = session->endedAt.value_or(now);
        if (!(end >= start)) {
            end = start;
        }
        // Counted before listed, so a span of centuries never becomes a list of its days.
        if (calendar.daysBetween(start, end) >= static_cast<std::int64_t>(kMaximumDayRebuilds)) {
            statistics_->rebuildDailyAggregates();
            return;
        }
        const std::vector<Date> spanDays = calendar.days(start, end);
        days.insert(days.end(), spanDays.begin(), spanDays.end());
    }
    const auto earlier = [](Date a, Date b) { return a.secondsSince1970() < b.secondsSince1970(); };
    std::sort(days.begin(), days.end(), earlier);
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.size() > kMaximumDayRebuilds) {
        statistics_->rebuildDailyAggregates();
        return;
    }
    for (const Date day : days) {
        statistics_->rebuildDailyAggregate(day);
    }
}

// MARK: - Reconciling

Session SessionService::reconciled(Session session, const std::optional<Session>& previous) {
    if (!session.endedAt) {
        return session;
    }
    if (*session.endedAt < session.startedAt) {
        session.endedAt = session.startedAt;
    }
    const Date start = session.startedAt;
    const double span = std::max(*session.endedAt - start, 0.0);
    const bool timesChanged =
        !previous || previous->startedAt != start || previous->endedAt != session.endedAt;
    // Not a number is a change too: it must not be stored as it stands.
    const auto moved = [](double before, double after) {
        return !(std::abs(after - before) <= 0.5);
    };
    const auto clamped = [span](double seconds) {
        return std::min(span, nonNegativeSeconds(seconds));
    };
    if (timesChanged || moved(previous->activeSeconds, session.activeSeconds)) {
        session.activeSeconds = clamped(session.activeSeconds);
        session.activeRanges = rangeFrom(start, session.activeSeconds);
    }
    if (timesChanged || moved(previous->focusSeconds, session.focusSeconds)) {
        session.focusSeconds = clamped(session.focusSeconds);
        session.focusRanges = rangeFrom(start, session.focusSeconds);
    }
    return session;
}

}  // namespace lexmoor
