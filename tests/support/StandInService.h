#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/DateProviding.h"
#include "platform/Waiting.h"
#include "service/Service.h"
#include "store/SQLiteDatabase.h"
#include "support/TemporaryFolder.h"

namespace lexmoor::testing {

// The stand-in service in this process, on 127.0.0.1 at a port the system picks: its database
// in a temporary folder, its clock a MutableDateProvider (2025-03-01T12:00:00Z at start). It
// logs every request, can answer the next request to a route with a chosen failure, and can
// hold the next request to a route until the test lets it go.
class StandInService {
  public:
    struct Options {
        std::string latestVersion = "2.0";
        std::string latestNotes = "Faster charts.";
        // Absent: the service's own "/download/quorvane-<version>.tar.gz".
        std::optional<std::string> latestDownloadURL;
    };

    // A writer signed in without the browser form.
    struct Writer {
        std::string userID;
        std::string email;
        std::string token;
    };

    static constexpr double kStartSeconds = 1740830400.0;  // 2025-03-01T12:00:00Z

    StandInService();
    explicit StandInService(Options options);
    ~StandInService();
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    // "http://127.0.0.1:<port>".
    std::string baseURL() const { return service_->baseURL(); }
    MutableDateProvider& clock() { return *clock_; }
    Database& database() { return *database_; }
    service::Service& service() { return *service_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Every request so far, in arrival order, as sent: method, raw target, headers, body.
    std::vector<service::Request> requests() const;
    void clearRequests();

    // The next request with this method and raw path (the target before "?") is answered with
    // this status and the envelope {"error": {code, message}}; later ones as usual.
    void failNext(std::string method, std::string rawPath, int status,
                  std::string code = "injected_failure",
                  std::string message = "Failure injected by the test.");

    // One held reply: the request is answered (its route has run, or its failNext() failure
    // was taken) but the answer waits, outside the service's lock, until released; other
    // requests go on meanwhile.
    class HeldReply {
      public:
        // Waits (on the real clock, bounded) until the request has arrived and waits itself.
        bool waitUntilArrived(std::chrono::milliseconds bound = kGenerousTimeout);
        bool arrived() const;
        // Lets the request go on; harmless when it already went or never came.
        void release();

      private:
        friend class StandInService;
        // Called on the server's thread: marks the arrival, then waits for release().
        void holdHere(std::chrono::milliseconds bound);

        mutable std::mutex lock_;
        std::condition_variable changed_;
        bool arrived_ = false;   // guarded by lock_
        bool released_ = false;  // guarded by lock_
    };

    // The next request with this method and raw path waits until the returned handle is
    // released (or the service stops). Never settle a fixture that joins its calls while a
    // request is held: release it first.
    std::shared_ptr<HeldReply> holdNext(std::string method, std::string rawPath);
    // Lets every held request go, arrived or not yet; later requests are not held.
    void releaseAll();

    void addRoute(std::string method, std::string_view pattern, service::Access access,
                  service::Handler handler) {
        service_->addRoute(std::move(method), pattern, access, std::move(handler));
    }

    // The account of `email` (made when new) with a fresh live token.
    Writer signIn(const std::string& email = "writer@example.com");

  private:
    struct Failure {
        std::string method;
        std::string rawPath;
        int status;
        std::string code;
        std::string message;
    };

    std::optional<service::Response> intercept(const service::Request& request);
    // Holds the answer of a request a hold was set for.
    void gate(const service::Request& request);

    TemporaryFolder folder_;
    std::shared_ptr<MutableDateProvider> clock_;
    std::shared_ptr<SQLiteDatabase> database_;
    std::unique_ptr<service::Service> service_;

    mutable std::mutex lock_;
    std::vector<service::Request> requests_;  // guarded by lock_
    std::vector<Failure> failures_;           // guarded by lock_
    struct Hold {
        std::string method;
        std::string rawPath;
        std::shared_ptr<HeldReply> reply;
    };
    std::vector<Hold> holds_;                           // guarded by lock_; not yet arrived
    std::vector<std::shared_ptr<HeldReply>> allHolds_;  // guarded by lock_
};

}  // namespace lexmoor::testing
