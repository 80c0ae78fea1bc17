#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Waiting.h"
#include "support/StandInService.h"

namespace lexmoor {
namespace {

using testing::StandInService;

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Upload {
    std::string reply;         // what came back before the connection closed
    std::size_t bodySent = 0;  // body bytes the server took before it answered
};

// Sends `head` and then a chunked body of `bodyBytes` in 64 KiB chunks, stopping as soon as the
// server answers or closes, and reads the answer; every wait is bounded.
Upload uploadChunked(int port, const std::string& head, std::size_t bodyBytes) {
    Upload upload;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "no connection";
        return upload;
    }
    const auto deadline = std::chrono::steady_clock::now() + testing::kGenerousTimeout;
    const auto wait = [&](short events) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry{fd, events, 0};
        return ::poll(&entry, 1, static_cast<int>(std::max<long>(left.count(), 0))) > 0
                   ? entry.revents
                   : 0;
    };
    const std::string chunk(64 * 1024, 'x');
    std::string pending = head;
    bool ended = false;
    while (!ended) {
        const short ready = wait(POLLIN | POLLOUT);
        if (ready == 0 || (ready & (POLLIN | POLLERR | POLLHUP)) != 0) {
            break;
        }
        if (pending.empty()) {
            if (upload.bodySent < bodyBytes) {
                char size[24];
                const auto end = std::to_chars(size, size + sizeof size, chunk.size(), 16).ptr;
                pending = std::string(size, end) + "\r\n" + chunk + "\r\n";
                upload.bodySent += chunk.size();
            } else {
                pending = "0\r\n\r\n";
                ended = true;
            }
        }
        while (!pending.empty()) {
            const long sent = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
            if (sent <= 0) {
                ended = true;
                break;
            }
            pending.erase(0, static_cast<std::size_t>(sent));
        }
    }
    char buffer[4096];
    while (wait(POLLIN) != 0) {
        const long got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        upload.reply.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return upload;
}

int portOf(const StandInService& service) {
    const std::string url = service.baseURL();
    int port = 0;
    const std::string_view digits = std::string_view(url).substr(url.rfind(':') + 1);
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return port;
}

// A body without a length is counted as it streams in and refused once it passes 4 MiB,
// before the token is looked at: neither its size nor a missing token lets it fill memory.
TEST(ServiceBodies, AChunkedBodyPastTheLimitIsRefusedAsItStreams) {
    constexpr std::size_t kBody = 64 * 1024 * 1024;
    StandInService service;
    const std::string head =
        "POST /v1/me/posts HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    const long before = peakResidentKiB();
    const Upload upload = uploadChunked(portOf(service), head, kBody);
    // Read whole, the body cost about 190 MiB; the bound leaves room for AddressSanitizer's
    // quarantine of freed buffers, and stays under the body's own size.
    EXPECT_LT(peakResidentKiB() - before, 48 * 1024) << "KiB more at the peak";
    EXPECT_TRUE(upload.reply.starts_with("HTTP/1.1 413")) << upload.reply.substr(0, 200);
    EXPECT_NE(upload.reply.find(R"("code":"payload_too_large")"), std::string::npos);
    EXPECT_LT(upload.bodySent, kBody) << "the whole body was taken before the answer";

    // One within the limit is read whole and goes on to the route, which wants a caller.
    const Upload small = uploadChunked(portOf(service), head, 64 * 1024);
    EXPECT_TRUE(small.reply.starts_with("HTTP/1.1 401")) << small.reply.substr(0, 200);
}

}  // namespace
}  // namespace lexmoor
