#include "model/Milestone.h"

namespace lexmoor {

Milestone Milestone::decodeJson(const json::Reader& reader) {
    return Milestone{
        .id = reader.required<std::string>("id"),
        .projectID = reader.required<std::string>("projectID"),
        .title = reader.required<std::string>("title"),
        .targetValue = reader.optional<double>("targetValue"),
        .metric = reader.optional<GoalMetric>("metric"),
        .completedAt = reader.optional<Date>("completedAt"),
        .createdAt = reader.required<Date>("createdAt"),
    };
}

void Milestone::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("projectID", projectID);
    writer.required("title", title);
    writer.optional("targetValue", targetValue);
    writer.optional("metric", metric);
    writer.optional("completedAt", completedAt);
    writer.required("createdAt", createdAt);
}

}  // namespace lexmoor
