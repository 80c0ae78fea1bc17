#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "model/Date.h"
#include "model/EnumTable.h"
#include "model/Json.h"

namespace lexmoor {

// A rule that assigns documents to a project automatically.
struct AssociationRule {
    // How `value` is matched. The association service tries the types in this order.
    enum class RuleType {
        folderPath,          // a folder path the document's file path begins with
        filePath,            // a document's full file path
        documentName,        // a document's display name
        applicationProject,  // a writing application's identifier
    };

    std::string id;
    std::string projectID;
    RuleType type = RuleType::folderPath;
    std::string value;
    // The store lists rules in this order.
    Date createdAt;

    friend bool operator==(const AssociationRule&, const AssociationRule&) = default;

    // An unknown rule type string fails the whole rule.
    static AssociationRule decodeJson(const json::Reader& reader);
    void encodeJson(json::Writer& writer) const;
};

// The rule types have no display names of their own: the project screen labels them.
template <>
struct EnumTable<AssociationRule::RuleType> {
    using RuleType = AssociationRule::RuleType;
    static constexpr std::array entries{
        EnumEntry<RuleType>{RuleType::folderPath, "folderPath", ""},
        EnumEntry<RuleType>{RuleType::filePath, "filePath", ""},
        EnumEntry<RuleType>{RuleType::documentName, "documentName", ""},
        EnumEntry<RuleType>{RuleType::applicationProject, "applicationProject", ""},
    };
};

}  // namespace lexmoor

template <>
struct std::hash<lexmoor::AssociationRule> {
    std::size_t operator()(const lexmoor::AssociationRule& value) const noexcept;
};
