// The application's own routes: which version is the latest.
#include "service/ServiceAreas.h"
#include "service/ServiceContext.h"

namespace lexmoor::service {

void addAppRoutes(RouteTable& routes) {
    routes.add("GET", "/v1/app/latest", Access::open, [](const Request&, ServiceContext& context) {
        const ServiceConfiguration& configuration = context.configuration;
        const std::string downloadURL = configuration.latestDownloadURL.value_or(
            context.baseURL + "/download/quorvane-" + configuration.latestVersion + ".tar.gz");
        json::Value reply = {{"version", configuration.latestVersion},
                             {"download_url", downloadURL},
                             {"notes", configuration.latestNotes}};
        return Response::json(reply);
    });
}

}  // namespace lexmoor::service
