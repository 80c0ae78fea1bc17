#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/SessionType.h"
#include "store/SQLValue.h"

namespace lexmoor {

// The optional criteria of a session query, built by the screens and passed unchanged to
// the session repository. Every field left out is no criterion, so an empty filter selects
// every session. Build with designated initializers.
struct SessionFilter {
    // Bounds on the start alone: from startDate, included, to endDate, excluded.
    std::optional<Date> startDate{};
    std::optional<Date> endDate{};
    // An empty text is a criterion too (it matches no stored project).
    std::optional<std::string> projectID{};
    std::optional<std::string> applicationID{};
    // Further rows of the same application (an editor an earlier version recorded twice),
    // whose sessions match as `applicationID`'s do. No criterion without an applicationID.
    std::vector<std::string> sameApplicationIDs{};
    std::optional<SessionType> sessionType{};
    // Wall-clock seconds from start to end; an open session counts as 0 long.
    std::optional<double> minimumDuration{};
    // A session without a stored net change never passes.
    std::optional<std::int64_t> minimumNetWords{};
    // Searched in the notes and the session type's stored string with LIKE, so "%" and "_"
    // keep their wildcard meaning and ASCII letters match in either case. An empty text is no
    // criterion.
    std::optional<std::string> searchText{};

    // The SELECT and its values, one per placeholder in order. The SQL text depends only on
    // which fields are present and on how many application ids: every value travels as a
    // bound parameter.
    struct Statement {
        std::string sql;
        std::vector<SQLValue> parameters;
    };
    // Matching sessions, newest start first, without a limit.
    Statement statement() const;
    // The criteria alone: "" without any, else "WHERE " and the conditions joined by AND, with
    // their values. Narrower reads select their own columns over the same rows.
    Statement whereClause() const;

    // Newest start first. Equal starts are ordered by identifier so that every read of the
    // same rows sees them in the same order, whatever plan SQLite picks.
    static constexpr std::string_view kNewestFirst = "ORDER BY started_at DESC, id DESC";

    friend bool operator==(const SessionFilter&, const SessionFilter&) = default;
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::SessionFilter> {
    std::size_t operator()(const lexmoor::SessionFilter& value) const noexcept;
};
