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
    service_->setReplyGate([this](const service::Request& request) { gate(request); });
    service_->start("127.0.0.1", 0);
}

StandInService::~StandInService() {
    // A held request would keep the server's thread, and stop() with it, waiting.
    releaseAll();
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

std::shared_ptr<StandInService::HeldReply> StandInService::holdNext(std::string method,
                                                                    std::string rawPath) {
    auto reply = std::make_shared<HeldReply>();
    std::lock_guard guard(lock_);
    holds_.push_back({std::move(method), std::move(rawPath), reply});
    allHolds_.push_back(reply);
    return reply;
}

void StandInService::releaseAll() {
    std::vector<std::shared_ptr<HeldReply>> all;
    {
        std::lock_guard guard(lock_);
        holds_.clear();
        all = allHolds_;
    }
    for (const auto& reply : all) {
        reply->release();
    }
}

bool StandInService::HeldReply::waitUntilArrived(std::chrono::milliseconds bound) {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, bound, [this] { return arrived_; });
}

bool StandInService::HeldReply::arrived() const {
    std::lock_guard guard(lock_);
    return arrived_;
}

void StandInService::HeldReply::release() {
    {
        std::lock_guard guard(lock_);
        released_ = true;
    }
    changed_.notify_all();
}

void StandInService::HeldReply::holdHere(std::chrono::milliseconds bound) {
    std::unique_lock guard(lock_);
    arrived_ = true;
    changed_.notify_all();
    // Bounded, so a test that forgets its hold fails instead of hanging the server.
    changed_.wait_for(guard, bound, [this] { return released_; });
}

void StandInService::gate(const service::Request& request) {
    const std::string rawPath = request.target.substr(0, request.target.find('?'));
    std::shared_ptr<HeldReply> held;
    {
        std::lock_guard guard(lock_);
        for (auto hold = holds_.begin(); hold != holds_.end(); ++hold) {
            if (hold->method == request.method && hold->rawPath == rawPath) {
                held = hold->reply;
                holds_.erase(hold);
                break;
            }
        }
    }
    if (held) {
        held->holdHere(std::chrono::seconds(60));
    }
}

std::optional<service::Response> StandInService::intercept(const service::Request& request) {
    const std::string rawPath = request.target.substr(0, request.target.find('?'));
    std::lock_guard guard(lock_);
    requests_.push_back(request);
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
