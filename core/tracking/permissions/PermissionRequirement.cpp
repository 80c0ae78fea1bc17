#include "tracking/permissions/PermissionRequirement.h"

#include "model/HashCombine.h"

namespace lexmoor {

const PermissionRequirement PermissionRequirement::automaticActivityTracking{
    "Automatic activity tracking",
    {},
    "Activity tracking requires no permission; it uses the system idle counter."};
const PermissionRequirement PermissionRequirement::wordWordCount{
    "Word & Pages word counts",
    {PermissionKind::wordAutomation},
    "Without Automation permission, document word counts are unavailable; focus and activity "
    "tracking continue."};
const PermissionRequirement PermissionRequirement::directFileAccess{
    "Direct file access",
    {PermissionKind::fileAccess},
    "Without file access the tracker cannot read the selected file or folder directly."};
const PermissionRequirement PermissionRequirement::notifications{
    "Notifications",
    {PermissionKind::notifications},
    "Without Notifications, goal and streak alerts cannot be delivered."};
const PermissionRequirement PermissionRequirement::launchAtLogin{
    "Launch at Login",
    {PermissionKind::launchAtLogin},
    "Launch at Login could not be enabled; start the app manually after restarting."};

}  // namespace lexmoor

std::size_t std::hash<lexmoor::PermissionRequirement>::operator()(
    const lexmoor::PermissionRequirement& requirement) const noexcept {
    lexmoor::HashCombiner combiner;
    return combiner.add(requirement.capability)
        .add(requirement.required)
        .add(requirement.degradedExplanation)
        .value();
}
