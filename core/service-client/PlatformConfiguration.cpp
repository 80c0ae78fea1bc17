#include "service-client/PlatformConfiguration.h"

#include "service-client/ServiceAddress.h"

namespace lexmoor {

PlatformConfiguration PlatformConfiguration::fromBundle(const BundleValues& bundle) {
    const bool usable = address::parse(bundle.apiBaseURL).has_value();
    return {usable ? bundle.apiBaseURL : std::string(kDevelopmentEndpoint), currentAppVersion()};
}

std::string PlatformConfiguration::currentAppVersion() {
    return appVersionFrom(BundleValues::fromBuild());
}

std::string PlatformConfiguration::appVersionFrom(const BundleValues& bundle) {
    // An empty version is how the build says it has none.
    return bundle.shortVersion.empty() ? std::string("1.0") : bundle.shortVersion;
}

}  // namespace lexmoor
