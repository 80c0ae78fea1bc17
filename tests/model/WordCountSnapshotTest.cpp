#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/WordCountSnapshot.h"

namespace lexmoor {
namespace {

using records::RecordJson;

WordCountSnapshot sample() {
    return WordCountSnapshot{
        .id = "C0000000-0000-4000-8000-000000000001",
        .timestamp = Date(1700000000),
        .documentID = "9B2C1D4E-0000-4000-8000-000000000001",
        .projectID = "5D0C7A9E-1111-4222-8333-444455556666",
        .wordCount = 12034,
        .characterCount = 70211,
        .pageCount = 41,
        .source = "word",
    };
}

records::JsonShape<WordCountSnapshot> shape() {
    return {
        .full = sample(),
        // A negative count is kept as it is: the record enforces nothing.
        .minimal = WordCountSnapshot{.id = "C0000000-0000-4000-8000-000000000002",
                                     .timestamp = Date(1700000030),
                                     .wordCount = -12,
                                     .source = "googleDocs"},
        .required = {"id", "timestamp", "wordCount", "source"},
        .optional = {"documentID", "projectID", "characterCount", "pageCount"},
        .int64s = {"wordCount", "characterCount", "pageCount"},
    };
}

INSTANTIATE_TEST_SUITE_P(WordCountSnapshot, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(WordCountSnapshot, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<WordCountSnapshot>(
        sample(), records::fieldNames(shape()),
        {
            {"id", [](auto& s) { s.id = "C0000000-0000-4000-8000-000000000003"; }},
            {"timestamp", [](auto& s) { s.timestamp = Date(1700000001); }},
            {"documentID", [](auto& s) { s.documentID.reset(); }},
            {"projectID", [](auto& s) { s.projectID = "other"; }},
            {"wordCount", [](auto& s) { s.wordCount = 0; }},
            {"characterCount", [](auto& s) { s.characterCount.reset(); }},
            {"characterCount", [](auto& s) { s.characterCount = 0; }},
            {"pageCount", [](auto& s) { s.pageCount = 42; }},
            {"source", [](auto& s) { s.source = "unknown"; }},
        });

    WordCountSnapshot zero = sample();
    zero.characterCount = 0;
    WordCountSnapshot absent = sample();
    absent.characterCount.reset();
    EXPECT_NE(zero, absent);
}

}  // namespace
}  // namespace lexmoor
