#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace lexmoor::testing {
namespace {

// A passing test never waits this out.
constexpr int kPatienceMilliseconds = 20'000;
constexpr std::size_t kMaxHead = 64 * 1024;

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// One accepted connection, plain or TLS. Reads wait for data or the server's wake pipe,
// at most kPatienceMilliseconds.
class Connection {
  public:
    Connection(int fd, SSL* ssl, int wake) : fd_(fd), ssl_(ssl), wake_(wake) {}
    ~Connection() {
        if (ssl_ != nullptr) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }

    // Bytes read, 0 when the peer closed, -1 on error, timeout or shutdown.
    long read(char* buffer, std::size_t size, int timeoutMilliseconds = kPatienceMilliseconds) {
        if (ssl_ == nullptr || SSL_pending(ssl_) == 0) {
            if (!waitReadable(timeoutMilliseconds)) {
                return -1;
            }
        }
        if (ssl_ != nullptr) {
            const int got = SSL_read(ssl_, buffer, static_cast<int>(size));
            return got > 0 ? got : (SSL_get_error(ssl_, got) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
        }
        return ::read(fd_, buffer, size);
    }

    bool write(std::string_view data) {
        while (!data.empty()) {
            const long sent = ssl_ != nullptr
                                  ? SSL_write(ssl_, data.data(), static_cast<int>(data.size()))
                                  : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                return false;
            }
            data.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Waits `milliseconds` unless the server is shutting down; false then.
    bool pause(int milliseconds) {
        pollfd entry{.fd = wake_, .events = POLLIN, .revents = 0};
        return ::poll(&entry, 1, milliseconds) == 0;
    }

  private:
    bool waitReadable(int timeoutMilliseconds) {
        pollfd entries[2] = {{.fd = fd_, .events = POLLIN, .revents = 0},
                             {.fd = wake_, .events = POLLIN, .revents = 0}};
        return ::poll(entries, 2, timeoutMilliseconds) > 0 && entries[1].revents == 0;
    }

    int fd_;
    SSL* ssl_;
    int wake_;
};

std::optional<LoggedRequest> readRequest(Connection& connection) {
    std::string data;
    char buffer[16 * 1024];
    std::size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const long got = connection.read(buffer, sizeof buffer);
        if (got <= 0 || data.size() > kMaxHead) {
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    LoggedRequest request;
    const std::string_view head(data.data(), headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || secondSpace <= firstSpace) {
        return std::nullopt;
    }
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    while (lineEnd != std::string_view::npos && lineEnd < head.size()) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line =
            head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            request.headers.emplace_back(line.substr(0, colon), trim(line.substr(colon + 1)));
        }
    }
    std::size_t length = 0;
    if (auto declared = request.header("Content-Length")) {
        std::from_chars(declared->data(), declared->data() + declared->size(), length);
    }
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        const long got = connection.read(buffer, sizeof buffer);
        if (got <= 0) {
            return std::nullopt;
        }
        request.body.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

std::string head(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                 std::optional<std::size_t> length) {
    std::string text = "HTTP/1.1 " + std::to_string(status) + " Scripted\r\nConnection: close\r\n";
    if (length) {
        text += "Content-Length: " + std::to_string(*length) + "\r\n";
    }
    for (const auto& [name, value] : headers) {
        text += name + ": " + value + "\r\n";
    }
    return text + "\r\n";
}

}  // namespace

std::optional<std::string> LoggedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

ScriptedServer::ScriptedServer(Script script, std::optional<TLS> tls)
    : script_(std::move(script)), tls_(std::move(tls)) {
    if (tls_) {
        SSL_CTX* context = SSL_CTX_new(TLS_server_method());
        if (context == nullptr ||
            SSL_CTX_use_certificate_chain_file(context, tls_->certificateFile.c_str()) != 1 ||
            SSL_CTX_use_PrivateKey_file(context, tls_->keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
            ADD_FAILURE() << "the test certificate could not be loaded";
        }
        tlsContext_ = context;
    }
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    wakeRead_ = pipeEnds[0];
    wakeWrite_ = pipeEnds[1];
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ADD_FAILURE() << "the loopback server could not listen";
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    if (wakeWrite_ >= 0) {
        [[maybe_unused]] const auto ignored = ::write(wakeWrite_, "x", 1);
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    for (int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

std::string ScriptedServer::origin() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<LoggedRequest> ScriptedServer::requests() const {
    std::lock_guard guard(mutex_);
    return requests_;
}

std::size_t ScriptedServer::hits() const {
    std::lock_guard guard(mutex_);
    return requests_.size();
}

bool ScriptedServer::waitForRequests(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(kPatienceMilliseconds),
                             [&] { return requests_.size() >= count; });
}

void ScriptedServer::run() {
    for (;;) {
        pollfd entries[2] = {{.fd = listener_, .events = POLLIN, .revents = 0},
                             {.fd = wakeRead_, .events = POLLIN, .revents = 0}};
        if (::poll(entries, 2, -1) < 0 || entries[1].revents != 0) {
            return;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            serve(connection);
        }
    }
}

void ScriptedServer::serve(int fd) {
    // A client that neither reads nor closes cannot hold a write forever.
    const timeval sendLimit{kPatienceMilliseconds / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    SSL* ssl = nullptr;
    if (tlsContext_ != nullptr) {
        ssl = SSL_new(static_cast<SSL_CTX*>(tlsContext_));
        SSL_set_fd(ssl, fd);
        // A client that refuses the certificate ends the handshake here.
        timeval limit{kPatienceMilliseconds / 1000, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (SSL_accept(ssl) != 1) {
            ERR_clear_error();
            SSL_free(ssl);
            ::close(fd);
            return;
        }
    }
    Connection connection(fd, ssl, wakeRead_);
    auto request = readRequest(connection);
    if (!request) {
        return;
    }
    const ScriptedReply reply = script_(*request);
    {
        std::lock_guard guard(mutex_);
        requests_.push_back(std::move(*request));
        changed_.notify_all();
    }
    switch (reply.kind) {
        case ScriptedReply::Kind::respond: {
            const bool bodyless = reply.status == 204 || reply.status == 304;
            const bool announced = !bodyless && reply.announceLength;
            connection.write(head(reply.status, reply.headers,
                                  announced ? std::optional(reply.body.size()) : std::nullopt) +
                             (bodyless ? std::string() : reply.body));
            break;
        }
        case ScriptedReply::Kind::stallBody: {
            if (!connection.write(head(200, reply.headers, reply.body.size() + 1024) +
                                  reply.body)) {
                break;
            }
            // The rest never comes; wait until the client closes its end.
            char sink[256];
            while (connection.read(sink, sizeof sink) > 0) {
            }
            break;
        }
        case ScriptedReply::Kind::stall: {
            // Until the client closes its end.
            char sink[256];
            while (connection.read(sink, sizeof sink) > 0) {
            }
            break;
        }
        case ScriptedReply::Kind::flood: {
            using Framing = ScriptedReply::Framing;
            const std::size_t total = reply.body.size() + reply.fillBytes + reply.tail.size();
            auto headers = reply.headers;
            if (reply.framing == Framing::chunked) {
                headers.emplace_back("Transfer-Encoding", "chunked");
            }
            const bool chunked = reply.framing == Framing::chunked;
            // Each piece in its own chunk when chunked; false once the client has gone.
            const auto send = [&](std::string_view piece) {
                if (piece.empty()) {
                    return true;
                }
                if (!chunked) {
                    return connection.write(piece);
                }
                char size[24];
                const auto end = std::to_chars(size, size + sizeof size, piece.size(), 16).ptr;
                return connection.write(std::string(size, end) + "\r\n") &&
                       connection.write(piece) && connection.write("\r\n");
            };
            if (!connection.write(
                    head(reply.status, headers,
                         reply.framing == Framing::length ? std::optional(total) : std::nullopt)) ||
                !send(reply.body)) {
                break;
            }
            const std::string fill(64 * 1024, 'x');
            for (std::size_t left = reply.fillBytes; left > 0;) {
                const std::size_t piece = std::min(left, fill.size());
                if (!send(std::string_view(fill).substr(0, piece))) {
                    return;
                }
                left -= piece;
            }
            if (send(reply.tail) && chunked) {
                connection.write("0\r\n\r\n");
            }
            break;
        }
        case ScriptedReply::Kind::trickle: {
            if (!connection.write(head(reply.status, reply.headers, reply.body.size()))) {
                break;
            }
            for (const char byte : reply.body) {
                if (!connection.pause(static_cast<int>(reply.interval.count())) ||
                    !connection.write(std::string_view(&byte, 1))) {
                    break;
                }
            }
            break;
        }
    }
}

std::pair<std::string, std::string> makeSelfSignedCertificate(const std::string& folder) {
    const std::string certificate = folder + "/certificate.pem";
    const std::string key = folder + "/key.pem";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1"
        " -addext basicConstraints=critical,CA:TRUE"
        " -keyout '" +
        key + "' -out '" + certificate + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0 || !std::filesystem::exists(certificate)) {
        ADD_FAILURE() << "openssl could not make the test certificate (is it installed? "
                         "tools/install-deps.sh)";
    }
    return {certificate, key};
}

}  // namespace lexmoor::testing
