#include "screens/community/CommunityData.h"

#include <algorithm>
#include <cmath>

#include "model/NumberText.h"

namespace lexmoor::app::screens {

std::string sharePercentText(double percent) {
    if (!std::isfinite(percent)) {
        return "—";
    }
    return text::fromDouble(percent, percent < 0.01 ? 4 : 2) + "%";
}

double barFraction(double value) {
    if (!std::isfinite(value)) {
        return 0;
    }
    return std::clamp(value, 0.0, 1.0);
}

std::string participantLine(std::int64_t count) {
    return text::counted(count, "writer", "writers") + " joined";
}

std::vector<CommunityDuo> incomingDuoInvitations(const std::vector<CommunityDuo>& duos) {
    std::vector<CommunityDuo> result;
    std::copy_if(duos.begin(), duos.end(), std::back_inserter(result),
                 [](const CommunityDuo& duo) { return duo.isIncomingInvite(); });
    return result;
}

std::vector<CommunityDuo> activeDuos(const std::vector<CommunityDuo>& duos) {
    std::vector<CommunityDuo> result;
    std::copy_if(duos.begin(), duos.end(), std::back_inserter(result), [](const CommunityDuo& duo) {
        return duo.status == CommunityDuo::Status::active;
    });
    return result;
}

}  // namespace lexmoor::app::screens
