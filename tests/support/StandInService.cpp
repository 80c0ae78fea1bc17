#include "support/StandInService.h"

#include "service/AccountStore.h"

namespace lexmoor::testing {

StandInService::StandInService() : StandInService(Options()) {}

StandInService::StandInService(Options options)
    : clock_(std::make_shared<MutableDateProvider>(Date(kStartSeconds))),
      database_(std::make_shared<SQLiteDatabase>(folder_.file("service.sqlite"))) {
    service::ServiceConfiguration configuration;
    configuration.latestVersion = std::move(options.latestVersion);
    configuration.latestNotes = std::move(options.latestNotes);
    configuration.latestDownloadURL = std::move(options.latestDownloadURL);
    service_ = std::make_unique<service::Service>(database_, clock_, std::move(configuration));
    service_->setInterceptor(
        [this](const service::Request& request) { return intercept(request); });
    service_->start("127.0.0.1", 0);
}

StandInService::~StandInService() {
    service_->stop();
    database_->close();
}

std::vector<service::Request> StandInService::requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

void StandInService::clearRequests() {
    std::lock_guard guard(lock_);
    requests_.clear();
}

void StandInService::failNext(std::string method, std::string rawPath, int status, std::string code,
                              std::string message) {
    std::lock_guard guard(lock_);
    failures_.push_back(
        {std::move(method), std::move(rawPath), status, std::move(code), std::move(message)});
}

std::optional<service::Response> StandInService::intercept(const service::Request& request) {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    const std::string rawPath = request.target.substr(0, request.target.find('?'));
    for (auto failure = failures_.begin(); failure != failures_.end(); ++failure) {
        if (failure->method == request.method && failure->rawPath == rawPath) {
            auto response =
                service::Response::error(failure->status, failure->code, failure->message);
            failures_.erase(failure);
            return response;
        }
    }
    return std::nullopt;
}

StandInService::Writer StandInService::signIn(const std::string& email) {
    const service::AccountUser user = service::userForEmail(*database_, email, clock_->now());
    return {user.id, user.email, service::issueToken(*database_, user.id, clock_->now())};
}

}  // namespace lexmoor::testing
