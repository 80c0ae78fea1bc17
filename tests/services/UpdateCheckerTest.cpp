#include "services/UpdateChecker.h"

#include <gtest/gtest.h>

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fakes/CapturingLogSink.h"
#include "fakes/ScriptedTransport.h"
#include "model/Json.h"

namespace lexmoor {
namespace {

using fakes::CapturingLogSink;
using testing::ScriptedTransport;

constexpr const char* kBase = "https://api.quorvane.example";
constexpr const char* kDownload = "https://downloads.example/q.tar.gz";

const CapturingLogSink::Entry kFailedLine{"com.quorvane.app", "app", LogLevel::debug,
                                          "update check failed"};

struct Outcome {
    std::optional<UpdateInfo> update;
    std::vector<HTTPRequest> requests;
    std::vector<CapturingLogSink::Entry> log;
};

Outcome checkWith(ScriptedTransport::Answer answer, std::string_view currentVersion) {
    CapturingLogSink::Scope log;
    auto transport = std::make_shared<ScriptedTransport>(std::move(answer));
    const UpdateChecker checker(PlatformConfiguration{kBase, "1.0"}, transport);
    auto update = checker.check(currentVersion);
    return {std::move(update), transport->requests(), log.sink().entries()};
}

HTTPResponse latestReply(const json::Value& body) {
    return {200, json::dump(body)};
}

HTTPResponse offering(const std::string& version, const std::string& downloadURL = kDownload) {
    return latestReply(json::Value{{"version", version}, {"download_url", downloadURL}});
}

TEST(UpdateChecker, OffersOnlyAVersionThatOrdersAfterTheRunningOne) {
    struct Row {
        const char* latest;
        const char* current;
        bool offered;
    };
    const Row rows[] = {
        {"1.10", "1.9", true},
        {"2.0", "1.12.3", true},
        {"1.2", "1.2", false},
        {"1.0.0", "1.0", true},
        {"1.2", "1.2.1", false},
        {"1.3-beta", "1.3", true},
        {"1.2", "1.10", false},
        // Equal digit runs of different length are equal versions.
        {"1.01", "1.1", false},
        {"1.1", "1.01", false},
        // Runs far beyond any integer type still compare by value.
        {"1.123456789012345678901234567890", "1.123456789012345678901234567889", true},
        {"1.123456789012345678901234567889", "1.123456789012345678901234567890", false},
        {"100000000000000000000000000000", "99999999999999999999999999999", true},
        {"1.000000000000000000000000000002", "1.1", true},
        // The running version is taken as given: a trailing space makes it the longer text.
        {"1.2", "1.2 ", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.latest) + " over " + row.current);
        const Outcome outcome = checkWith(offering(row.latest), row.current);
        if (row.offered) {
            EXPECT_EQ(outcome.update, (UpdateInfo{row.latest, kDownload, std::nullopt}));
            EXPECT_EQ(outcome.log, (std::vector<CapturingLogSink::Entry>{
                                       {"com.quorvane.app", "app", LogLevel::notice,
                                        std::string("app update available: ") + row.latest}}));
        } else {
            EXPECT_EQ(outcome.update, std::nullopt);
            EXPECT_TRUE(outcome.log.empty());
        }
    }
}

TEST(UpdateChecker, VersionOrderIsAntisymmetricAtAnyRunLength) {
    struct Row {
        const char* a;
        const char* b;
        std::strong_ordering order;
    };
    const std::string thirty(30, '9');
    const Row rows[] = {
        {"1.01", "1.1", std::strong_ordering::equal},
        {"007", "7", std::strong_ordering::equal},
        {"0", "000", std::strong_ordering::equal},
        {"", "", std::strong_ordering::equal},
        {"", "0", std::strong_ordering::less},
        {"1.9", "1.10", std::strong_ordering::less},
        {"1.a", "1.2", std::strong_ordering::greater},  // 'a' after '2'
        {"1.3", "1.3-beta", std::strong_ordering::less},
        {"v2", "V2", std::strong_ordering::greater},  // case counts
        {"1.\u00e9", "1.z", std::strong_ordering::greater},
        {thirty.c_str(), "1000000000000000000000000000000", std::strong_ordering::less},
        {"2.999999999999999999999999999999", "2.999999999999999999999999999999",
         std::strong_ordering::equal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " | " + row.b);
        EXPECT_EQ(UpdateChecker::compareVersions(row.a, row.b), row.order);
        EXPECT_EQ(UpdateChecker::compareVersions(row.b, row.a), 0 <=> row.order);
    }
}

TEST(UpdateChecker, ReadsTheReplyIntoAnOfferOrNothing) {
    const json::Value null;
    struct Row {
        const char* name;
        json::Value reply;
        std::optional<UpdateInfo> update;
    };
    const Row rows[] = {
        {"relative path resolved under the base",
         {{"version", "2.0"}, {"download_url", "/downloads/q.tar.gz"}},
         UpdateInfo{"2.0", std::string(kBase) + "/downloads/q.tar.gz", std::nullopt}},
        {"absolute address unchanged",
         {{"version", "2.0"}, {"download_url", "HTTPS://Elsewhere.example:8443/a/../q?x=1#y"}},
         UpdateInfo{"2.0", "HTTPS://Elsewhere.example:8443/a/../q?x=1#y", std::nullopt}},
        {"version and address trimmed",
         {{"version", " \t2.0\r\n"}, {"download_url", "\n/q.tar.gz "}},
         UpdateInfo{"2.0", std::string(kBase) + "/q.tar.gz", std::nullopt}},
        {"Unicode spaces and line separators trimmed",
         {{"version", "\u00a0\u30002.0\u2028"},
          {"download_url", kDownload},
          {"notes", "\u2003Faster.\u0085"}},
         UpdateInfo{"2.0", kDownload, "Faster."}},
        {"notes trimmed",
         {{"version", "2.0"}, {"download_url", kDownload}, {"notes", "\n\n Faster charts.\n"}},
         UpdateInfo{"2.0", kDownload, "Faster charts."}},
        {"notes null",
         {{"version", "2.0"}, {"download_url", kDownload}, {"notes", null}},
         UpdateInfo{"2.0", kDownload, std::nullopt}},
        {"notes blank",
         {{"version", "2.0"}, {"download_url", kDownload}, {"notes", " \n\t"}},
         UpdateInfo{"2.0", kDownload, std::nullopt}},
        {"version blank", {{"version", " \n "}, {"download_url", kDownload}}, std::nullopt},
        {"address blank", {{"version", "2.0"}, {"download_url", " \r\n"}}, std::nullopt},
        {"script address",
         {{"version", "2.0"}, {"download_url", "javascript:alert(1)"}},
         std::nullopt},
        {"local file", {{"version", "2.0"}, {"download_url", "file:///etc/passwd"}}, std::nullopt},
        {"own link scheme", {{"version", "2.0"}, {"download_url", "quorvane://u/x"}}, std::nullopt},
        {"web scheme without a host",
         {{"version", "2.0"}, {"download_url", "https://"}},
         std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = checkWith(latestReply(row.reply), "1.0");
        EXPECT_EQ(outcome.update, row.update);
        // Refusing what the service sent is quiet; only a real offer is logged.
        for (const auto& entry : outcome.log) {
            EXPECT_EQ(entry.level, LogLevel::notice) << entry.message;
        }
    }
}

TEST(UpdateChecker, AFailedRequestOrUnreadableReplyLogsOneDebugLine) {
    struct Row {
        const char* name;
        ScriptedTransport::Answer answer;
    };
    const Row rows[] = {
        {"404", HTTPResponse{404, R"({"error": {"code": "not_found", "message": "No."}})"}},
        {"500", HTTPResponse{500, "oops"}},
        {"no network", std::string("Could not connect to the server.")},
        {"empty body", HTTPResponse{200, ""}},
        {"not JSON", HTTPResponse{200, "<html>"}},
        {"no download_url", latestReply(json::Value{{"version", "2.0"}})},
        {"version a number", latestReply(json::Value{{"version", 2.0}, {"download_url", "/q"}})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome outcome = checkWith(row.answer, "1.0");
        EXPECT_EQ(outcome.update, std::nullopt);
        EXPECT_EQ(outcome.log, std::vector<CapturingLogSink::Entry>{kFailedLine});
        EXPECT_EQ(outcome.requests.size(), 1U);
    }
}

TEST(UpdateChecker, AsksOnceWithoutAToken) {
    const Outcome outcome = checkWith(offering("2.0"), "1.0");
    ASSERT_EQ(outcome.requests.size(), 1U);
    const HTTPRequest& request = outcome.requests.front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, std::string(kBase) + "/v1/app/latest");
    EXPECT_EQ(request.headers.count("Authorization"), 0U);
    EXPECT_EQ(request.body, std::nullopt);
}

}  // namespace
}  // namespace lexmoor
