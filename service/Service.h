#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "model/DateProviding.h"
#include "service/RouteTable.h"
#include "service/ServiceContext.h"
#include "store/Database.h"

namespace httplib {
class Server;
}

namespace lexmoor::service {

// The stand-in service: HTTP on a loopback address, every area's routes, one database.
//
// Each request is answered in this order: the interceptor (tests log and inject failures
// there), the raw target split and decoded (400 "invalid_request"), the route (404
// "not_found", 405 "method_not_allowed"), the bearer token (401 "unauthorized" for a route
// that wants a caller), then the handler. A handler's ServiceError becomes its envelope, a
// LexmoorError for bad data 400 "invalid_request", anything else it throws 500 "internal".
// A body over 4 MiB, its length announced or not (chunked), is refused with 413
// "payload_too_large" once it passes the limit, before anything else reads the request; form
// data is refused with 400 unread.
class Service {
    class BoundServer;

  public:
    static constexpr std::size_t kMaximumBodyBytes = 4 * 1024 * 1024;

    // A socket listening on a loopback address, not yet served: quorvane-service binds its port
    // before it opens the database, so that a second service on a port in use stops without
    // opening the running one's database.
    class Listener {
      public:
        // `port` 0: the system picks. Throws LexmoorError::invalidData for an address that is
        // not loopback and LexmoorError::unsupported when the address cannot be bound.
        Listener(const std::string& host, int port);
        // Closes the socket unless a service took it.
        ~Listener();
        Listener(Listener&& other) noexcept;
        Listener& operator=(Listener&&) = delete;

        int port() const { return port_; }

      private:
        friend class Service;
        std::unique_ptr<BoundServer> server_;
        std::string host_;
        int port_ = 0;
    };

    using Interceptor = std::function<std::optional<Response>(const Request&)>;

    // Brings the database's schema up to date (LexmoorError::migrationFailed) and adds every
    // area's routes.
    Service(std::shared_ptr<Database> database, std::shared_ptr<const DateProviding> clock,
            ServiceConfiguration configuration);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Listens on `host` (a loopback address) and `port` (0: the system picks) and serves on a
    // thread of its own; returns the port once requests are being answered. Throws
    // LexmoorError::invalidData for an address that is not loopback and
    // LexmoorError::unsupported when the address cannot be bound.
    int start(const std::string& host, int port);
    // Serves on a socket bound beforehand, as above.
    int start(Listener listener);
    // Stops serving and waits for the serving thread; requests in progress finish first.
    // Safe to call twice and without start.
    void stop();

    // "http://127.0.0.1:<port>" once started.
    std::string baseURL() const;

    // Adds a route, also while serving.
    void addRoute(std::string method, std::string_view pattern, Access access, Handler handler);
    // Sees every request (raw fields only: method, target, headers, body) before anything
    // else; the response it returns, if any, is the answer.
    void setInterceptor(Interceptor interceptor);
    // Called with each request received over HTTP (method and target) after its answer is
    // made and before it is sent, outside the lock that serialises answers: it may wait
    // without holding up other requests (the tests' held replies).
    using ReplyGate = std::function<void(const Request&)>;
    void setReplyGate(ReplyGate gate);

    // Answers one request without HTTP: what the server does with each it receives. Only
    // method, target, headers and body need be set.
    Response handle(Request request);

    Database& database() { return *database_; }

  private:
    // Hands every request the server receives to handle().
    void answerOn(httplib::Server& server);
    Response route(Request& request);

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> clock_;
    const ServiceConfiguration configuration_;
    std::unique_ptr<httplib::Server> server_;  // set by start
    std::thread serving_;
    std::atomic<bool> servingEnded_{false};
    std::atomic<int> port_{0};
    std::string host_;

    // Held around every answer: handlers, the route table and the interceptor are used by
    // one request at a time.
    std::mutex lock_;
    RouteTable routes_;        // guarded by lock_
    Interceptor interceptor_;  // guarded by lock_
    ReplyGate replyGate_;      // guarded by lock_
};

// Whether `host` names the loopback interface: an IPv4 address in 127.0.0.0/8, "::1" or
// "localhost".
bool isLoopbackHost(std::string_view host);

}  // namespace lexmoor::service
