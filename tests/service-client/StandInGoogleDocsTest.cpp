#include <gtest/gtest.h>

#include <string>

#include "community/GoogleDocsDocument.h"
#include "model/Json.h"
#include "service-client/ScriptedAccountService.h"
#include "service-client/StandInAccount.h"
#include "support/StandInClient.h"

namespace lexmoor {
namespace {

using testing::StandInAccount;
using testing::StandInService;

// What the add-on sends, over raw HTTP as the add-on would.
HTTPResponse addOn(StandInService& standIn, const std::string& path, const json::Value& body,
                   const std::string& token = "") {
    std::map<std::string, std::string> headers = {{"Content-Type", "application/json"}};
    if (!token.empty()) {
        headers.emplace("Authorization", "Bearer " + token);
    }
    return testing::sendRaw(standIn, "POST", path, json::dump(body), headers);
}

std::string pairAddOn(StandInService& standIn, const std::string& code) {
    const HTTPResponse reply = addOn(standIn, "/addon/v1/pair", {{"code", code}});
    EXPECT_EQ(reply.statusCode, 200) << reply.data;
    return json::parse(reply.data).value("addon_token", "");
}

TEST(StandInGoogleDocs, AddOnReportsComeBackInOrderWithTheirFocus) {
    StandInService standIn;
    StandInAccount account(standIn, "ann@example.com");

    const auto pairing = account.service.requestGoogleDocsPairing();
    EXPECT_EQ(pairing.code.size(), 6u);
    EXPECT_EQ(pairing.code.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(pairing.expiresAt, "2025-03-01T12:10:00Z");
    const std::string token = pairAddOn(standIn, pairing.code);
    ASSERT_FALSE(token.empty());

    const auto report = [&](const char* id, const char* name, int words, bool focused) {
        const HTTPResponse reply = addOn(
            standIn, "/addon/v1/documents",
            {{"document_id", id}, {"name", name}, {"word_count", words}, {"focused", focused}},
            token);
        EXPECT_EQ(reply.statusCode, 200) << reply.data;
    };
    report("g-draft", "Draft", 1200, true);
    report("g-notes", "Notes", 40, false);
    standIn.clock().advance(90);
    // Still focused: the stretch keeps the count and time it began with.
    report("g-draft", "Draft", 1260, true);

    const auto documents = account.service.googleDocsDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(documents[0].documentID, "g-draft");
    EXPECT_EQ(documents[0].wordCount, 1260);
    EXPECT_TRUE(documents[0].focused);
    EXPECT_EQ(documents[0].focusedWordCount, 1200);
    EXPECT_EQ(documents[0].focusedStartedAt, "2025-03-01T12:00:00Z");
    EXPECT_EQ(documents[0].reportedAt, "2025-03-01T12:01:30Z");
    EXPECT_EQ(documents[1].documentID, "g-notes");
    EXPECT_FALSE(documents[1].focused);
    EXPECT_EQ(documents[1].reportedAt, "2025-03-01T12:00:00Z");

    // The pairing request carried exactly {} with its content type.
    bool sawPairing = false;
    for (const auto& request : standIn.requests()) {
        if (request.target == "/v1/integrations/google-docs/pairing") {
            sawPairing = true;
            EXPECT_EQ(request.body, "{}");
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        }
    }
    EXPECT_TRUE(sawPairing);
}

TEST(StandInGoogleDocs, CodesPairOnceAndExpireAfterTenMinutes) {
    StandInService standIn;
    StandInAccount account(standIn, "ann@example.com");

    const auto used = account.service.requestGoogleDocsPairing();
    EXPECT_FALSE(pairAddOn(standIn, used.code).empty());
    EXPECT_EQ(addOn(standIn, "/addon/v1/pair", {{"code", used.code}}).statusCode, 404);

    const auto expired = account.service.requestGoogleDocsPairing();
    standIn.clock().advance(600);
    const HTTPResponse refused = addOn(standIn, "/addon/v1/pair", {{"code", expired.code}});
    EXPECT_EQ(refused.statusCode, 410);
    EXPECT_NE(refused.data.find("code_expired"), std::string::npos);

    // The writer's own token is not an add-on token.
    EXPECT_EQ(addOn(standIn, "/addon/v1/documents",
                    {{"document_id", "g"}, {"name", "A"}, {"word_count", 1}, {"focused", true}},
                    account.writer.token)
                  .statusCode,
              401);
}

TEST(StandInGoogleDocs, DisconnectDropsDocumentsAndTheAddOnToken) {
    StandInService standIn;
    StandInAccount account(standIn, "ann@example.com");
    const std::string token = pairAddOn(standIn, account.service.requestGoogleDocsPairing().code);
    const json::Value document = {
        {"document_id", "g-1"}, {"name", "Draft"}, {"word_count", 10}, {"focused", true}};
    ASSERT_EQ(addOn(standIn, "/addon/v1/documents", document, token).statusCode, 200);

    account.service.disconnectGoogleDocs();

    EXPECT_TRUE(account.service.googleDocsDocuments().empty());
    EXPECT_EQ(addOn(standIn, "/addon/v1/documents", document, token).statusCode, 401);
    EXPECT_EQ(
        standIn.database().scalar("SELECT COUNT(*) FROM google_docs_addon_tokens;")->intValue(), 0);
}

}  // namespace
}  // namespace lexmoor
