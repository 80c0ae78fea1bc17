#include "model/WordCountSnapshot.h"

namespace lexmoor {

WordCountSnapshot WordCountSnapshot::decodeJson(const json::Reader& reader) {
    return WordCountSnapshot{
        .id = reader.required<std::string>("id"),
        .timestamp = reader.required<Date>("timestamp"),
        .documentID = reader.optional<std::string>("documentID"),
        .projectID = reader.optional<std::string>("projectID"),
        .wordCount = reader.required<std::int64_t>("wordCount"),
        .characterCount = reader.optional<std::int64_t>("characterCount"),
        .pageCount = reader.optional<std::int64_t>("pageCount"),
        .source = reader.required<std::string>("source"),
    };
}

void WordCountSnapshot::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("timestamp", timestamp);
    writer.optional("documentID", documentID);
    writer.optional("projectID", projectID);
    writer.required("wordCount", wordCount);
    writer.optional("characterCount", characterCount);
    writer.optional("pageCount", pageCount);
    writer.required("source", source);
}

}  // namespace lexmoor
