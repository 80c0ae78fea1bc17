#include "service/Service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "service/AccountStore.h"
#include "service/ServiceAreas.h"
#include "service/ServiceError.h"
#include "store/Migrator.h"

namespace lexmoor::service {
namespace {

std::string_view codeForStatus(int status) {
    switch (status) {
        case 400:
            return "invalid_request";
        case 401:
            return "unauthorized";
        case 404:
            return "not_found";
        case 405:
            return "method_not_allowed";
        case 413:
            return "payload_too_large";
        default:
            return status >= 500 ? "internal" : "invalid_request";
    }
}

std::string_view messageForStatus(int status) {
    switch (status) {
        case 400:
            return "The request could not be read.";
        case 404:
            return "No such route.";
        case 405:
            return "This route does not take that method.";
        case 413:
            return "The request body is larger than 4 MiB.";
        default:
            return "Something went wrong on the service.";
    }
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
    if (host == "localhost") {
        return true;
    }
    const std::string text(host);
    std::array<unsigned char, 16> address{};
    if (::inet_pton(AF_INET, text.c_str(), address.data()) == 1) {
        return address[0] == 127;
    }
    return ::inet_pton(AF_INET6, text.c_str(), address.data()) == 1 &&
           std::memcmp(address.data(), &in6addr_loopback, 16) == 0;
}

Service::Service(std::shared_ptr<Database> database, std::shared_ptr<const DateProviding> clock,
                 ServiceConfiguration configuration)
    : database_(std::move(database)),
      clock_(std::move(clock)),
      configuration_(std::move(configuration)) {
    Migrator(*database_, serviceMigrations()).migrate();
    addServiceRoutes(routes_);
}

Service::~Service() {
    stop();
}

// The library closes its listening socket when its loop ends, and only then: one bound and never
// served would hold the port for the life of the process.
class Service::BoundServer final : public httplib::Server {
  public:
    void closeUnserved() {
        const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
        if (socket != INVALID_SOCKET) {
            ::close(socket);
        }
    }
};

Service::Listener::Listener(const std::string& host, int port)
    : server_(std::make_unique<BoundServer>()), host_(host) {
    if (!isLoopbackHost(host)) {
        throw LexmoorError::invalidData("The service listens on a loopback address only.");
    }
    // The library's default sets SO_REUSEPORT, with which a second service binds the same port
    // and the kernel splits connections between two databases: a device code made by one is
    // then polled at the other. SO_REUSEADDR alone still lets a restart bind while the last
    // run's connections linger in TIME_WAIT, and a second listener fails to bind.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    errno = 0;
    const int bound = port == 0 ? server_->bind_to_any_port(host)
                                : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        const bool inUse = errno == EADDRINUSE;
        server_->closeUnserved();
        throw LexmoorError::unsupported(
            "Cannot listen on " + host + ":" + text::fromInteger(port) +
            (inUse ? ": the address is in use by another program." : "."));
    }
    port_ = bound;
}

Service::Listener::~Listener() {
    if (server_) {
        server_->closeUnserved();
    }
}

Service::Listener::Listener(Listener&& other) noexcept = default;

void Service::answerOn(httplib::Server& server) {
    server.set_payload_max_length(kMaximumBodyBytes);
    const auto answer = [this](const httplib::Request& raw, std::string body,
                               httplib::Response& reply) {
        Request request;
        request.method = raw.method;
        request.target = raw.target;
        for (const auto& [name, value] : raw.headers) {
            // The library adds these of its own; they were never sent.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
                name == "LOCAL_PORT") {
                continue;
            }
            request.headers.emplace_back(name, value);
        }
        request.body = std::move(body);
        Request seen;
        seen.method = request.method;
        seen.target = request.target;
        Response response = handle(std::move(request));
        ReplyGate gate;
        {
            std::lock_guard guard(lock_);
            gate = replyGate_;
        }
        if (gate) {
            gate(seen);
        }
        reply.status = response.status;
        for (const auto& [name, value] : response.headers) {
            reply.set_header(name, value);
        }
        if (!response.body.empty() || !response.contentType.empty()) {
            reply.set_content(response.body, response.contentType);
        }
    };
    const auto answerBodiless = [answer](const httplib::Request& raw, httplib::Response& reply) {
        answer(raw, raw.body, reply);
    };
    // The body is read here as it arrives, before anything else looks at the request: the
    // library's own limit holds only for a body that announces its length, and would read a
    // chunked one whole first.
    const auto answerWithBody = [answer](const httplib::Request& raw, httplib::Response& reply,
                                         const httplib::ContentReader& reader) {
        // No route takes form data, whose parts the library would gather in memory of its own.
        if (raw.is_multipart_form_data()) {
            reply.status = 400;
            reply.set_header("Connection", "close");
            return;
        }
        std::string body;
        bool tooLarge = false;
        const bool complete = reader([&](const char* data, std::size_t length) {
            if (length > kMaximumBodyBytes - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (!complete) {
            // The rest of the body is left unread, so the connection cannot carry another
            // request. The library sets 413 itself for an announced length over its limit.
            reply.status = tooLarge || reply.status == 413 ? 413 : 400;
            reply.set_header("Connection", "close");
            return;
        }
        answer(raw, std::move(body), reply);
    };
    for (const char* pattern : {".*"}) {
        server.Get(pattern, answerBodiless);
        server.Post(pattern, answerWithBody);
        server.Put(pattern, answerWithBody);
        server.Patch(pattern, answerWithBody);
        server.Delete(pattern, answerWithBody);
        server.Options(pattern, answerBodiless);
    }
    // Replies the library makes itself (a body over the limit, a request line it cannot
    // read) get the envelope too.
    server.set_error_handler([](const httplib::Request&, httplib::Response& reply) {
        if (reply.body.empty()) {
            const Response envelope = Response::error(reply.status, codeForStatus(reply.status),
                                                      messageForStatus(reply.status));
            reply.set_content(envelope.body, envelope.contentType);
        }
    });
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& reply, std::exception_ptr) {
            const Response envelope = Response::error(500, "internal", messageForStatus(500));
            reply.status = 500;
            reply.set_content(envelope.body, envelope.contentType);
        });
}

int Service::start(const std::string& host, int port) {
    if (serving_.joinable()) {
        throw LexmoorError::unsupported("The service is already serving.");
    }
    return start(Listener(host, port));
}

int Service::start(Listener listener) {
    if (serving_.joinable()) {
        throw LexmoorError::unsupported("The service is already serving.");
    }
    answerOn(*listener.server_);
    server_ = std::move(listener.server_);
    host_ = listener.host_;
    port_ = listener.port_;
    servingEnded_ = false;
    serving_ = std::thread([this] {
        server_->listen_after_bind();
        servingEnded_ = true;
    });
    // The library ignores a stop that comes before its loop runs, so `start` returns only
    // once it runs. The socket already listens, so nothing waits on this but the thread.
    while (!server_->is_running() && !servingEnded_) {
        std::this_thread::yield();
    }
    return port_;
}

void Service::stop() {
    if (serving_.joinable()) {
        server_->stop();
        serving_.join();
    }
}

std::string Service::baseURL() const {
    const std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    return "http://" + host + ":" + text::fromInteger(port_.load());
}

void Service::addRoute(std::string method, std::string_view pattern, Access access,
                       Handler handler) {
    std::lock_guard guard(lock_);
    routes_.add(std::move(method), pattern, access, std::move(handler));
}

void Service::setInterceptor(Interceptor interceptor) {
    std::lock_guard guard(lock_);
    interceptor_ = std::move(interceptor);
}

void Service::setReplyGate(ReplyGate gate) {
    std::lock_guard guard(lock_);
    replyGate_ = std::move(gate);
}

Response Service::handle(Request request) {
    std::lock_guard guard(lock_);
    try {
        if (interceptor_) {
            if (auto answer = interceptor_(request)) {
                return std::move(*answer);
            }
        }
        return route(request);
    } catch (const ServiceError& error) {
        return Response::error(error.status(), error.code(), error.message());
    } catch (const LexmoorError& error) {
        if (error.errorCase() == LexmoorError::Case::invalidData) {
            return Response::error(400, "invalid_request", error.message());
        }
        return Response::error(500, "internal", messageForStatus(500));
    } catch (...) {
        return Response::error(500, "internal", messageForStatus(500));
    }
}

Response Service::route(Request& request) {
    const std::size_t question = request.target.find('?');
    request.rawPath = request.target.substr(0, question);
    auto segments = decodedSegments(request.rawPath);
    if (!segments) {
        throw ServiceError::invalidRequest("The path is not properly encoded.");
    }
    request.segments = std::move(*segments);
    if (question != std::string::npos) {
        auto query = decodedFields(std::string_view(request.target).substr(question + 1));
        if (!query) {
            throw ServiceError::invalidRequest("The query is not properly encoded.");
        }
        request.query = std::move(*query);
    }

    // HEAD is answered as GET; the library leaves the body out.
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    RouteTable::Lookup lookup = routes_.find(method, request.segments);
    if (!lookup.match) {
        if (lookup.pathKnown) {
            throw ServiceError(405, "method_not_allowed",
                               "This route does not take " + method + ".");
        }
        throw ServiceError::notFound("not_found", "No such route: " + request.rawPath);
    }
    request.parameters = std::move(lookup.match->parameters);
    if (auto token = request.bearerToken()) {
        request.callerID = userForToken(*database_, *token);
    }
    if (lookup.match->access == Access::signedIn && !request.callerID) {
        throw ServiceError::unauthorized();
    }
    ServiceContext context{*database_, *clock_, configuration_, baseURL()};
    return (*lookup.match->handler)(request, context);
}

}  // namespace lexmoor::service
