#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "community/Post.h"
#include "fakes/ScriptedTransport.h"
#include "platform/Waiting.h"
#include "service-client/APIClient.h"
#include "service-client/linux/CurlTransport.h"
#include "support/ScriptedServer.h"

namespace lexmoor {
namespace {

using namespace std::chrono_literals;
using testing::LoggedRequest;
using testing::ScriptedReply;
using testing::ScriptedServer;
using Framing = ScriptedReply::Framing;

constexpr std::size_t kMiB = 1024 * 1024;

struct Account {
    std::string id;
    static Account decodeWire(const wire::Reader& reader) {
        return {reader.required<std::string>("id")};
    }
};

// The process's peak resident size so far.
long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The APIError `call` ends with. Its stop token fires after the generous timeout, so a call
// that would never end fails the test (as a cancellation) instead of hanging it.
APIError failureOf(const std::function<void(std::stop_token)>& call) {
    std::stop_source patience;
    std::jthread watchdog([&patience](std::stop_token finished) {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, finished, testing::kGenerousTimeout, [] { return false; });
        if (!finished.stop_requested()) {
            patience.request_stop();
        }
    });
    try {
        call(patience.get_token());
    } catch (const APIError& error) {
        return error;
    }
    ADD_FAILURE() << "the call succeeded";
    return {std::nullopt, std::nullopt, ""};
}

std::string describe(const APIError& error) {
    return (error.statusCode ? std::to_string(*error.statusCode) : "-") + " " +
           error.code.value_or("-") + " " + error.message;
}

// A server that floods, drips or garbles its replies: every call still ends in bounded time,
// holds bounded memory and reports a clean message. The replies are 50 MiB against a cap of
// 1 MiB, so a client that takes them whole grows far past the bound.
TEST(APIClientHostileReplies, EveryCallEndsBoundedWithACleanMessage) {
    constexpr std::size_t kFlood = 50 * kMiB;
    constexpr long kGrowthBoundKiB = 24 * 1024;
    const APIError tooLarge(std::nullopt, std::nullopt, "The reply is too large.");
    const std::string longMessage(20'000, 'w');
    std::string cutMessage(APIClient::kMaxMessageCharacters - 1, 'w');
    cutMessage.append("\u2026");
    struct Row {
        const char* name;
        ScriptedReply reply;
        APIError expected;
    };
    const std::vector<Row> rows = {
        {"a huge body with its length",
         ScriptedReply::flood(200, R"({"id":")", kFlood, R"("})", Framing::length), tooLarge},
        {"a huge body without a length",
         ScriptedReply::flood(200, R"({"id":")", kFlood, R"("})", Framing::close), tooLarge},
        {"a huge chunked body",
         ScriptedReply::flood(200, R"({"id":")", kFlood, R"("})", Framing::chunked), tooLarge},
        {"a huge error envelope",
         ScriptedReply::flood(500, R"({"error":{"code":"x","message":")", kFlood, R"("}})",
                              Framing::chunked),
         tooLarge},
        {"a byte every half second", ScriptedReply::trickle(std::string(100, ' '), 500ms),
         APIError(std::nullopt, std::nullopt, "The request took too long.")},
        {"controls and reordering marks in the message",
         ScriptedReply::withStatus(
             400, R"({"error":{"code":"bad","message":"Line\none\r\n\u001b[2J\u0000)"
                  R"(\u202Egnp.exe\u202C \u2066x\u2069\u0085end\t"}})"),
         APIError(400, "bad", "Line one [2J gnp.exe x end")},
        {"a long message",
         ScriptedReply::withStatus(400, R"({"error":{"message":")" + longMessage + R"("}})"),
         APIError(400, std::nullopt, cutMessage)},
    };
    APIClientLimits limits;
    limits.recordReplyBytes = 1 * kMiB;
    limits.postListReplyBytes = 1 * kMiB;
    limits.totalTime = 1500ms;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server([reply = row.reply](const LoggedRequest&) { return reply; });
        APIClient client({server.origin(), "1.0"}, std::make_shared<CurlTransport>(), limits);
        const long before = peakResidentKiB();
        const APIError error =
            failureOf([&](std::stop_token stop) { client.get<Account>("/v1/me", stop); });
        EXPECT_EQ(error, row.expected) << describe(error);
        EXPECT_LT(peakResidentKiB() - before, kGrowthBoundKiB) << "KiB more at the peak";
    }
}

TEST(APIClientHostileReplies, EveryCallCarriesItsReplyCapAndTotalTime) {
    auto transport =
        std::make_shared<testing::ScriptedTransport>(HTTPResponse{200, R"({"id":"a","posts":[]})"});
    APIClient client({"https://api.example", "1.0"}, transport);
    client.get<Account>("/v1/me");
    client.post<Account>("/v1/me", json::Value::object());
    client.get<PostsResponseDTO>("/v1/me/posts");
    client.perform("DELETE", "/v1/me/books/1");
    const auto options = transport->options();
    ASSERT_EQ(options.size(), 4u);
    const APIClientLimits defaults;
    const std::size_t expectedCaps[] = {defaults.recordReplyBytes, defaults.recordReplyBytes,
                                        defaults.postListReplyBytes, defaults.recordReplyBytes};
    for (std::size_t i = 0; i < options.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(options[i].maxBodyBytes, expectedCaps[i]);
        EXPECT_EQ(options[i].totalTimeoutMilliseconds, defaults.totalTime.count());
    }
}

}  // namespace
}  // namespace lexmoor
