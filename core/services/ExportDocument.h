#pragma once

#include <cstdint>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/AssociationRule.h"
#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/Document.h"
#include "model/Goal.h"
#include "model/Json.h"
#include "model/Milestone.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/UserSettings.h"
#include "model/WordCountSnapshot.h"
#include "model/WritingApplication.h"

namespace lexmoor {

// The whole recorded history in one JSON document: the settings record and every row of ten
// tables (sprints are not part of it), each record in its own JSON form. Decoding needs all
// thirteen keys.
struct ExportDocument {
    static constexpr std::int64_t kSchemaVersion = 1;

    Date exportedAt{};
    std::int64_t schemaVersion = kSchemaVersion;
    UserSettings settings{};
    std::vector<Project> projects{};
    std::vector<Document> documents{};
    std::vector<WritingApplication> applications{};
    std::vector<Session> sessions{};
    std::vector<ActivityEvent> activityEvents{};
    std::vector<WordCountSnapshot> wordCountSnapshots{};
    std::vector<DailyAggregate> dailyAggregates{};
    std::vector<Goal> goals{};
    std::vector<Milestone> milestones{};
    std::vector<AssociationRule> associationRules{};

    friend bool operator==(const ExportDocument&, const ExportDocument&) = default;

    static ExportDocument decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

}  // namespace lexmoor
