#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/ActiveDocumentInfo.h"

namespace lexmoor {
namespace {

using records::RecordJson;

ActiveDocumentInfo reported() {
    return ActiveDocumentInfo{
        .displayName = "Chapter 1.docx",
        .stableIdentifier = "/home/writer/Chapter 1.docx",
        .filePath = "/home/writer/Chapter 1.docx",
        .wordCount = 12034,
        .characterCount = 70211,
        .pageCount = 0,
    };
}

records::JsonShape<ActiveDocumentInfo> shape() {
    return {
        .full = reported(),
        .minimal = ActiveDocumentInfo{.displayName = "Untitled"},
        .required = {"displayName"},
        .optional = {"stableIdentifier", "filePath", "wordCount", "characterCount", "pageCount"},
        .int64s = {"wordCount", "characterCount", "pageCount"},
    };
}

INSTANTIATE_TEST_SUITE_P(ActiveDocumentInfo, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(ActiveDocumentInfo, NameAloneWritesOneKey) {
    const ActiveDocumentInfo nameOnly{.displayName = "Untitled"};
    EXPECT_EQ(json::encodeText(nameOnly), R"({"displayName":"Untitled"})");
}

TEST(ActiveDocumentInfo, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<ActiveDocumentInfo>(
        reported(), records::fieldNames(shape()),
        {
            {"displayName", [](auto& d) { d.displayName = "Chapter 2.docx"; }},
            {"stableIdentifier", [](auto& d) { d.stableIdentifier.reset(); }},
            {"filePath", [](auto& d) { d.filePath = ""; }},
            {"wordCount", [](auto& d) { d.wordCount = 12035; }},
            {"characterCount", [](auto& d) { d.characterCount.reset(); }},
            // Zero pages is a count; absent is none reported.
            {"pageCount", [](auto& d) { d.pageCount.reset(); }},
        });
}

}  // namespace
}  // namespace lexmoor
