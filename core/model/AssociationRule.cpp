#include "model/AssociationRule.h"

#include "model/HashCombine.h"

namespace lexmoor {

AssociationRule AssociationRule::decodeJson(const json::Reader& reader) {
    AssociationRule result;
    result.id = reader.required<std::string>("id");
    result.projectID = reader.required<std::string>("projectID");
    result.type = reader.required<RuleType>("type");
    result.value = reader.required<std::string>("value");
    result.createdAt = reader.required<Date>("createdAt");
    return result;
}

void AssociationRule::encodeJson(json::Writer& writer) const {
    writer.required("id", id);
    writer.required("projectID", projectID);
    writer.required("type", type);
    writer.required("value", value);
    writer.required("createdAt", createdAt);
}

}  // namespace lexmoor

std::size_t std::hash<lexmoor::AssociationRule>::operator()(
    const lexmoor::AssociationRule& value) const noexcept {
    // A rule type hashes as its stored string.
    return lexmoor::HashCombiner()
        .add(value.id)
        .add(value.projectID)
        .add(lexmoor::rawValue(value.type))
        .add(value.value)
        .add(value.createdAt)
        .value();
}
