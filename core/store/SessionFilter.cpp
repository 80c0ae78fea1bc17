#include "store/SessionFilter.h"

#include <string>
#include <string_view>

#include "model/HashCombine.h"

namespace lexmoor {

SessionFilter::Statement SessionFilter::whereClause() const {
    std::vector<std::string_view> clauses;
    std::vector<SQLValue> parameters;
    const auto add = [&](std::string_view clause, SQLValue parameter) {
        clauses.push_back(clause);
        parameters.push_back(std::move(parameter));
    };

    if (startDate) {
        add("started_at >= ?", SQLValue::date(startDate));
    }
    if (endDate) {
        add("started_at < ?", SQLValue::date(endDate));
    }
    if (projectID) {
        add("project_id = ?", SQLValue::text(*projectID));
    }
    // Kept alive for `clauses`, which only views it.
    std::string applications;
    if (applicationID && sameApplicationIDs.empty()) {
        add("application_id = ?", SQLValue::text(*applicationID));
    } else if (applicationID) {
        applications = "application_id IN (?";
        for (std::size_t index = 0; index < sameApplicationIDs.size(); ++index) {
            applications += ", ?";
        }
        applications += ")";
        add(applications, SQLValue::text(*applicationID));
        for (const std::string& same : sameApplicationIDs) {
            parameters.push_back(SQLValue::text(same));
        }
    }
    if (sessionType) {
        add("session_type = ?", SQLValue::text(std::string(rawValue(*sessionType))));
    }
    if (minimumDuration) {
        add("(COALESCE(ended_at, started_at) - started_at) >= ?", SQLValue::real(*minimumDuration));
    }
    if (minimumNetWords) {
        add("net_word_change >= ?", SQLValue::integer(*minimumNetWords));
    }
    if (searchText && !searchText->empty()) {
        // No ESCAPE clause: a "%" or "_" typed by the user stays a wildcard.
        const std::string pattern = "%" + *searchText + "%";
        add("(COALESCE(notes,'') LIKE ? OR COALESCE(session_type,'') LIKE ?)",
            SQLValue::text(pattern));
        parameters.push_back(SQLValue::text(pattern));
    }

    std::string where;
    if (!clauses.empty()) {
        where = "WHERE ";
        for (std::size_t index = 0; index < clauses.size(); ++index) {
            if (index > 0) {
                where += " AND ";
            }
            where += clauses[index];
        }
    }
    return {std::move(where), std::move(parameters)};
}

SessionFilter::Statement SessionFilter::statement() const {
    Statement where = whereClause();
    return {"SELECT * FROM sessions " + where.sql + " " + std::string(kNewestFirst) + ";",
            std::move(where.parameters)};
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::SessionFilter>::operator()(
    const lexmoor::SessionFilter& value) const noexcept {
    std::optional<std::string_view> sessionType;
    if (value.sessionType) {
        sessionType = lexmoor::rawValue(*value.sessionType);
    }
    return lexmoor::HashCombiner()
        .add(value.startDate)
        .add(value.endDate)
        .add(value.projectID)
        .add(value.applicationID)
        .add(value.sameApplicationIDs)
        .add(sessionType)
        .add(value.minimumDuration)
        .add(value.minimumNetWords)
        .add(value.searchText)
        .value();
}
