#include "services/ExportDocument.h"

namespace lexmoor {

ExportDocument ExportDocument::decodeJson(const json::Reader& reader) {
    return ExportDocument{
        .exportedAt = reader.required<Date>("exportedAt"),
        .schemaVersion = reader.required<std::int64_t>("schemaVersion"),
        .settings = reader.required<UserSettings>("settings"),
        .projects = reader.required<std::vector<Project>>("projects"),
        .documents = reader.required<std::vector<Document>>("documents"),
        .applications = reader.required<std::vector<WritingApplication>>("applications"),
        .sessions = reader.required<std::vector<Session>>("sessions"),
        .activityEvents = reader.required<std::vector<ActivityEvent>>("activityEvents"),
        .wordCountSnapshots = reader.required<std::vector<WordCountSnapshot>>("wordCountSnapshots"),
        .dailyAggregates = reader.required<std::vector<DailyAggregate>>("dailyAggregates"),
        .goals = reader.required<std::vector<Goal>>("goals"),
        .milestones = reader.required<std::vector<Milestone>>("milestones"),
        .associationRules = reader.required<std::vector<AssociationRule>>("associationRules"),
    };
}

void ExportDocument::encodeJson(json::Writer& writer) const {
    writer.required("exportedAt", exportedAt);
    writer.required("schemaVersion", schemaVersion);
    writer.required("settings", settings);
    writer.required("projects", projects);
    writer.required("documents", documents);
    writer.required("applications", applications);
    writer.required("sessions", sessions);
    writer.required("activityEvents", activityEvents);
    writer.required("wordCountSnapshots", wordCountSnapshots);
    writer.required("dailyAggregates", dailyAggregates);
    writer.required("goals", goals);
    writer.required("milestones", milestones);
    writer.required("associationRules", associationRules);
}

}  // namespace lexmoor
