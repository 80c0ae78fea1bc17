#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lexmoor::testing {

// One request as it reached the server.
struct LoggedRequest {
    std::string method;
    std::string target;  // as written on the request line
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of the first header of that name (any case), or absent.
    std::optional<std::string> header(std::string_view name) const;
};

// What the server does with a request.
struct ScriptedReply {
    enum class Kind {
        respond,    // status, headers and body at once
        stall,      // nothing at all, until the client gives up
        trickle,    // `status` and headers, then the body one byte per `interval`
        stallBody,  // a 200 announcing more than `body`, which is sent, then nothing more
        flood,      // `status` and headers, then `body`, `fillBytes` of 'x' and `tail`
    };
    // How a reply's end is told.
    enum class Framing { length, close, chunked };
    Kind kind = Kind::respond;
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::chrono::milliseconds interval{0};
    // When false, a `respond` reply has no Content-Length: its end is the connection's close.
    bool announceLength = true;
    // A `flood` is written piece by piece as the client takes it, so a reply of any size never
    // sits in the server's memory.
    std::size_t fillBytes = 0;
    std::string tail = {};
    Framing framing = Framing::length;

    static ScriptedReply withStatus(int code, std::string body = {}) {
        return {Kind::respond, code, {}, std::move(body), {}};
    }
    static ScriptedReply ok(std::string body = {}) { return withStatus(200, std::move(body)); }
    static ScriptedReply redirect(int code, std::string location) {
        return {Kind::respond, code, {{"Location", std::move(location)}}, {}, {}};
    }
    static ScriptedReply stall() { return {Kind::stall, 0, {}, {}, {}}; }
    static ScriptedReply trickle(std::string body, std::chrono::milliseconds interval) {
        return {Kind::trickle, 200, {}, std::move(body), interval};
    }
    static ScriptedReply stallBody(std::string start) {
        return {Kind::stallBody, 200, {}, std::move(start), {}};
    }
    // A 200 whose body ends when the connection closes, its length never announced.
    static ScriptedReply unsized(std::string body) {
        ScriptedReply reply = ok(std::move(body));
        reply.announceLength = false;
        return reply;
    }
    // A reply far larger than any client should take: `start`, `fillBytes` of 'x', `tail`.
    static ScriptedReply flood(int status, std::string start, std::size_t fillBytes,
                               std::string tail, Framing framing) {
        ScriptedReply reply = withStatus(status, std::move(start));
        reply.kind = Kind::flood;
        reply.fillBytes = fillBytes;
        reply.tail = std::move(tail);
        reply.framing = framing;
        return reply;
    }
    ScriptedReply& withHeader(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

// An HTTP/1.1 server on 127.0.0.1 at a port the system picks, answering one connection at a
// time from a script and logging each request. With a certificate and key it speaks TLS.
// Every wait is bounded, so a client that misbehaves fails its test instead of hanging it.
class ScriptedServer {
  public:
    using Script = std::function<ScriptedReply(const LoggedRequest&)>;

    struct TLS {
        std::string certificateFile;
        std::string keyFile;
    };

    explicit ScriptedServer(Script script, std::optional<TLS> tls = std::nullopt);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" or "https://…".
    std::string origin() const;

    std::vector<LoggedRequest> requests() const;
    // Requests that reached the server so far.
    std::size_t hits() const;
    // True once `count` requests arrived (bounded wait).
    bool waitForRequests(std::size_t count) const;

  private:
    void run();
    void serve(int connection);

    Script script_;
    std::optional<TLS> tls_;
    void* tlsContext_ = nullptr;  // SSL_CTX*, kept out of this header
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<LoggedRequest> requests_;  // guarded by mutex_
    std::thread thread_;
};

// Writes a certificate for 127.0.0.1 that is its own authority, and its key, with the openssl
// program; returns {certificate, key}. Fails the test when openssl is missing.
std::pair<std::string, std::string> makeSelfSignedCertificate(const std::string& folder);

}  // namespace lexmoor::testing
