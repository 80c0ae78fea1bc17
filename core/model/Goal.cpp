#include "model/Goal.h"

namespace lexmoor {

Goal Goal::decodeJson(const json::Reader& reader) {
    return Goal{
        .id = reader.required<std::string>("id"),
        .projectID = reader.optional<std::string>("projectID"),
        .period = reader.required<GoalPeriod>("period"),
        .metric = reader.required<GoalMetric>("metric"),
        .target = reader.required<double>("target"),
        .startDate = reader.required<Date>("startDate"),
        .endDate = reader.optional<Date>("endDate"),
        .enabled = reader.required<bool>("enabled"),
        .createdAt = reader.required<Date>("createdAt"),
    };
}

void Goal::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.optional("projectID", projectID);
    writer.required("period", period);
    writer.required("metric", metric);
    writer.required("target", target);
    writer.required("startDate", startDate);
    writer.optional("endDate", endDate);
    writer.required("enabled", enabled);
    writer.required("createdAt", createdAt);
}

}  // namespace lexmoor
