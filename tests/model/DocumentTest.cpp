#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/Document.h"

namespace lexmoor {
namespace {

using records::RecordJson;

Document chapter() {
    return Document{
        .id = "9B2C1D4E-0000-4000-8000-000000000001",
        .projectID = "9B2C1D4E-0000-4000-8000-0000000000AA",
        .applicationID = "9B2C1D4E-0000-4000-8000-0000000000BB",
        .displayName = "Chapter 1.docx",
        .stableIdentifier = "/home/writer/Chapter 1.docx",
        .filePath = "/home/writer/Chapter 1.docx",
        .createdAt = Date(1700000000),
        .lastSeenAt = Date(1700000600),
    };
}

records::JsonShape<Document> shape() {
    return {
        .full = chapter(),
        .minimal = Document{.id = "9B2C1D4E-0000-4000-8000-000000000002",
                            .displayName = "",
                            .createdAt = Date(0),
                            .lastSeenAt = Date(-86400)},
        .required = {"id", "displayName", "createdAt", "lastSeenAt"},
        .optional = {"projectID", "applicationID", "stableIdentifier", "filePath"},
    };
}

INSTANTIATE_TEST_SUITE_P(Document, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Document, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<Document>(
        chapter(), records::fieldNames(shape()),
        {
            {"id", [](auto& d) { d.id = "9B2C1D4E-0000-4000-8000-000000000003"; }},
            {"projectID", [](auto& d) { d.projectID.reset(); }},
            {"applicationID", [](auto& d) { d.applicationID = "other"; }},
            {"displayName", [](auto& d) { d.displayName = "Chapter 2.docx"; }},
            // An empty identifier is present, so it differs from an absent one.
            {"stableIdentifier", [](auto& d) { d.stableIdentifier = ""; }},
            {"filePath", [](auto& d) { d.filePath.reset(); }},
            {"createdAt", [](auto& d) { d.createdAt = Date(1699999999); }},
            // Same identity, different record.
            {"lastSeenAt", [](auto& d) { d.lastSeenAt = d.lastSeenAt + 60; }},
        });

    Document empty = chapter();
    empty.stableIdentifier = "";
    Document absent = chapter();
    absent.stableIdentifier.reset();
    EXPECT_NE(empty, absent);
}

}  // namespace
}  // namespace lexmoor
