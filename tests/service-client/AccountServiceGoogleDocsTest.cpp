#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "community/GoogleDocsDocument.h"
#include "service-client/ScriptedAccountService.h"

namespace lexmoor {
namespace {

using testing::RequestRow;
using testing::ScriptedAccountService;
using testing::thrownBy;

TEST(AccountServiceGoogleDocs, EachCallSendsItsRequest) {
    const std::vector<RequestRow> rows = {
        {"pairing sends an empty object", [](AccountService& s) { s.requestGoogleDocsPairing(); },
         HTTPResponse{200, R"({"code":"123456","expires_at":"2025-03-01T10:10:00Z"})"}, "POST",
         "/v1/integrations/google-docs/pairing", "{}"},
        {"documents", [](AccountService& s) { s.googleDocsDocuments(); },
         HTTPResponse{200, R"({"documents":[]})"}, "GET", "/v1/integrations/google-docs"},
        {"disconnect, 204", [](AccountService& s) { s.disconnectGoogleDocs(); },
         HTTPResponse{204, ""}, "DELETE", "/v1/integrations/google-docs"},
    };
    for (const auto& row : rows) {
        testing::expectSingleRequest(row);
    }
}

TEST(AccountServiceGoogleDocs, PairingGivesCodeAndExpiryAsText) {
    ScriptedAccountService account(
        HTTPResponse{200, R"({"code":"004217","expires_at":"2025-03-01T10:10:00.5Z"})"});
    const auto pairing = account.service.requestGoogleDocsPairing();
    EXPECT_EQ(pairing.code, "004217");
    EXPECT_EQ(pairing.expiresAt, "2025-03-01T10:10:00.5Z");
}

TEST(AccountServiceGoogleDocs, DocumentsInReplyOrderWithTheirFocus) {
    ScriptedAccountService account(HTTPResponse{200, R"({"documents":[
        {"id":"r2","document_id":"g2","name":"Draft","word_count":1200,"focused":false,
         "focused_word_count":900,"focused_started_at":"2025-03-01T09:00:00Z"},
        {"id":"r1","document_id":"g1","name":"Notes","word_count":40,
         "reported_at":"2025-03-01T10:00:00Z"}]})"});

    const auto documents = account.service.googleDocsDocuments();

    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].id, "r2");
    EXPECT_FALSE(documents[0].focused);
    EXPECT_EQ(documents[0].focusedWordCount, 900);
    EXPECT_EQ(documents[1].documentID, "g1");
    EXPECT_TRUE(documents[1].focused);
    EXPECT_EQ(documents[1].focusedWordCount, 0);
    EXPECT_EQ(documents[1].reportedAt, "2025-03-01T10:00:00Z");
}

TEST(AccountServiceGoogleDocs, FailuresComeBackAsTheClientJudgedThem) {
    const APIError empty(std::nullopt, std::nullopt, "The server returned an empty response.");
    const APIError unexpected(std::nullopt, std::nullopt, "Unexpected response from the server.");
    const struct {
        const char* name;
        std::function<void(AccountService&)> call;
        HTTPResponse reply;
        std::optional<APIError> expected;
    } rows[] = {
        {"pairing, empty 2xx",
         [](AccountService& s) { s.requestGoogleDocsPairing(); },
         {200, ""},
         empty},
        {"documents, empty 2xx",
         [](AccountService& s) { s.googleDocsDocuments(); },
         {204, ""},
         empty},
        {"a document without a word count fails the list",
         [](AccountService& s) { s.googleDocsDocuments(); },
         {200, R"({"documents":[{"id":"r1","document_id":"g1","name":"A","word_count":3},)"
               R"({"id":"r2","document_id":"g2","name":"B"}]})"},
         unexpected},
        {"disconnect, 200 with any body",
         [](AccountService& s) { s.disconnectGoogleDocs(); },
         {200, "ok"},
         std::nullopt},
        {"disconnect refused",
         [](AccountService& s) { s.disconnectGoogleDocs(); },
         {500, R"({"error":{"code":"internal","message":"Try later."}})"},
         APIError(500, "internal", "Try later.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedAccountService account(row.reply);
        EXPECT_EQ(thrownBy([&] { row.call(account.service); }), row.expected);
    }
}

}  // namespace
}  // namespace lexmoor
