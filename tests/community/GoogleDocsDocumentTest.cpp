#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/GoogleDocsDocument.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

// 2025-03-01T18:30:00Z
constexpr Date kStart(1740853800.0);

TEST(GoogleDocsDocument, ReportsConvertWithDefaults) {
    const auto reply = wire::decodeReply<GoogleDocsDocumentsResponseDTO>(
        R"({"documents": [
            {"id": "r1", "document_id": "g1", "name": "Draft", "word_count": 1200},
            {"id": "r2", "document_id": "g1", "name": "", "word_count": 0, "focused": false,
             "focused_word_count": 40, "focused_started_at": "2025-03-01T18:30:00Z",
             "reported_at": "later"},
            {"id": "r3", "document_id": "g3", "name": "N", "word_count": 1, "focused": null,
             "focused_word_count": null, "focused_started_at": null}]})");
    ASSERT_EQ(reply.documents.size(), 3u);
    EXPECT_EQ(reply.documents[0].model(), (GoogleDocsDocument{"r1", "g1", "Draft", 1200, true, 0}));
    EXPECT_EQ(reply.documents[1].model(),
              (GoogleDocsDocument{"r2", "g1", "", 0, false, 40, "2025-03-01T18:30:00Z", "later"}));
    EXPECT_EQ(reply.documents[2].model(), (GoogleDocsDocument{"r3", "g3", "N", 1, true, 0}));

    const wiretest::ReplyCase rows[] = {
        {"empty", R"({"documents": []})", true},
        {"no list", "{}", false},
        {"no document id",
         R"({"documents": [{"id": "r", "name": "n", "word_count": 1, "documentID": "g"}]})", false},
        {"no name", R"({"documents": [{"id": "r", "document_id": "g", "word_count": 1}]})", false},
        {"count as text",
         R"({"documents": [{"id": "r", "document_id": "g", "name": "n", "word_count": "1"}]})",
         false},
        {"start as number",
         R"({"documents": [{"id": "r", "document_id": "g", "name": "n", "word_count": 1,
             "focused_started_at": 5}]})",
         false},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<GoogleDocsDocumentsResponseDTO>(row);
    }
}

TEST(GoogleDocsDocument, PairingReply) {
    const auto pairing = wire::decodeReply<GoogleDocsPairingDTO>(
        R"({"code": "ABCD-1234", "expires_at": "in ten minutes"})");
    EXPECT_EQ(pairing.code, "ABCD-1234");
    EXPECT_EQ(pairing.expiresAt, "in ten minutes");
    EXPECT_TRUE(wiretest::failsToDecode<GoogleDocsPairingDTO>(R"({"code": "A"})"));
    EXPECT_TRUE(wiretest::failsToDecode<GoogleDocsPairingDTO>(R"({"expires_at": "x"})"));
}

TEST(GoogleDocsDocument, SessionBaseline) {
    struct Row {
        const char* name;
        bool focused;
        std::optional<std::string> start;
        std::optional<Date> notBefore;
        std::optional<std::int64_t> baseline;
    };
    const Row rows[] = {
        {"not focused", false, "2025-03-01T18:30:00Z", std::nullopt, std::nullopt},
        {"no start", true, std::nullopt, std::nullopt, std::nullopt},
        {"unreadable start", true, "yesterday", std::nullopt, std::nullopt},
        {"any readable start", true, "2025-03-01T18:30:00Z", std::nullopt, 40},
        {"fractional start", true, "2025-03-01T18:30:00.500Z", std::nullopt, 40},
        {"floor after start", true, "2025-03-01T18:30:00Z", kStart + 1, std::nullopt},
        {"floor at start", true, "2025-03-01T18:30:00Z", kStart, 40},
        {"floor before start", true, "2025-03-01T18:30:00Z", kStart - 1, 40},
        {"offset start", true, "2025-03-01T20:30:00+02:00", kStart, 40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GoogleDocsDocument document{"r", "g", "n", 100, row.focused, 40, row.start};
        EXPECT_EQ(document.sessionBaseline(row.notBefore), row.baseline);
    }
    const GoogleDocsDocument unfocusedCount =
        wire::decodeReply<GoogleDocsDocumentDTO>(
            R"({"id": "r", "document_id": "g", "name": "n", "word_count": 9,
                "focused_started_at": "2025-03-01T18:30:00Z"})")
            .model();
    EXPECT_EQ(unfocusedCount.sessionBaseline(std::nullopt), 0);
}

TEST(GoogleDocsDocument, EqualityAndHashCoverEveryField) {
    const GoogleDocsDocument base{"r", "g", "n", 1, true, 2, "s", "t"};
    records::expectEachFieldChangeBreaksEquality<GoogleDocsDocument>(
        base,
        {"id", "documentID", "name", "wordCount", "focused", "focusedWordCount", "focusedStartedAt",
         "reportedAt"},
        {{"id", [](GoogleDocsDocument& d) { d.id = "q"; }},
         {"documentID", [](GoogleDocsDocument& d) { d.documentID = "h"; }},
         {"name", [](GoogleDocsDocument& d) { d.name = "m"; }},
         {"wordCount", [](GoogleDocsDocument& d) { d.wordCount = 3; }},
         {"focused", [](GoogleDocsDocument& d) { d.focused = false; }},
         {"focusedWordCount", [](GoogleDocsDocument& d) { d.focusedWordCount = 3; }},
         {"focusedStartedAt", [](GoogleDocsDocument& d) { d.focusedStartedAt.reset(); }},
         {"reportedAt", [](GoogleDocsDocument& d) { d.reportedAt = "u"; }}});
}

}  // namespace
}  // namespace lexmoor
