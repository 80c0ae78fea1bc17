#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/DateInterval.h"
#include "model/DateProviding.h"
#include "model/Session.h"
#include "store/Database.h"
#include "store/Row.h"
#include "store/SessionFilter.h"

namespace lexmoor {

// The writing sessions (table `sessions`). Lists come back newest start first unless said
// otherwise. Keeps nothing but the shared database; every operation passes the database's
// errors on unchanged.
class SessionRepository {
  public:
    // An unreadable required date reads as the clock's time of reading.
    SessionRepository(std::shared_ptr<Database> database,
                      std::shared_ptr<const DateProviding> clock);
    // Over the system clock, for an owner that has none to hand in.
    explicit SessionRepository(std::shared_ptr<Database> database);

    void insert(const Session& session) const;
    // A session whose identifier is not stored changes nothing.
    void update(const Session& session) const;
    // A find, then an update or an insert. Two statements and no transaction of its own: a
    // caller that needs the pair atomic wraps it in the database's transaction.
    void upsert(const Session& session) const;
    std::optional<Session> find(const std::string& id) const;
    void delete_(const std::string& id) const;

    std::vector<Session> all() const;
    std::vector<Session> completed() const;
    // Oldest start first.
    std::vector<Session> openSessions() const;
    // The sessions that started inside the interval (start included, end excluded).
    std::vector<Session> sessions(const DateInterval& interval) const;
    // The sessions that overlap the interval: started before its end and ending (an open one,
    // or one whose end precedes its start, at its start) at or after its start; and those whose
    // start cannot be read, which map to the moment of reading as in all(). Newest first, ties
    // newest row first, as all() gives them, so totals summed from either list add in the same
    // order. Two statements, both on indexes: a capped count picks the cheaper of the two
    // index ranges that find the sessions begun before the interval.
    std::vector<Session> sessionsOverlapping(const DateInterval& interval) const;
    std::vector<Session> sessions(const SessionFilter& filter) const;
    // The first `limit` sessions of an empty filter's read (newest start first, open ones
    // included), cut by the store; none for a limit below 1.
    std::vector<Session> recentSessions(std::int64_t limit) const;
    std::vector<Session> sessionsForProject(const std::string& projectID) const;
    // Each project's latest session start, the open session included, in one grouped read.
    // Projects without sessions, and starts that are not numbers, are absent.
    std::map<std::string, Date, std::less<>> lastStartByProject() const;
    std::vector<Session> sessionsForDocument(const std::string& documentID) const;

    std::int64_t count() const;
    std::optional<Session> earliest() const;
    std::optional<Session> latest() const;
    void deleteAll() const;

    // Never fails: an unreadable column takes its column's fallback.
    static Session map(const Row& row, const DateProviding& clock);

  private:
    // The 18 column values in the insert's order.
    static Database::Parameters params(const Session& session);

    const std::shared_ptr<Database> database_;          // set once at construction
    const std::shared_ptr<const DateProviding> clock_;  // set once at construction
};

}  // namespace lexmoor
