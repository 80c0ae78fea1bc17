#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/ApplicationCapabilities.h"

namespace lexmoor {
namespace {

using records::RecordJson;

// Alternating flags, so a swapped pair of keys shows.
constexpr ApplicationCapabilities kMixed{true, false, true, false, true, false};

records::JsonShape<ApplicationCapabilities> shape() {
    return {
        .full = kMixed,
        .minimal = ApplicationCapabilities{false, true, false, true, false, true},
        .required = {"activeDocument", "documentPath", "wordCount", "textAccess",
                     "projectDetection", "changeDetection"},
        // Booleans only: 1 and 0 are numbers.
        .rejected = {{"wordCount", 1}, {"activeDocument", 0}},
    };
}

INSTANTIATE_TEST_SUITE_P(ApplicationCapabilities, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(ApplicationCapabilities, Presets) {
    using C = ApplicationCapabilities;
    EXPECT_EQ(C::focusAndActivityOnly, C(false, false, false, false, false, false));
    EXPECT_EQ(C::documentOnly, C(true, false, false, false, false, false));
    EXPECT_EQ(C::documentAndWordCount, C(true, true, true, false, false, false));

    C documentOnly = C::focusAndActivityOnly;
    documentOnly.activeDocument = true;
    EXPECT_EQ(documentOnly, C::documentOnly);
    C withWordCount = C::documentOnly;
    withWordCount.documentPath = true;
    withWordCount.wordCount = true;
    EXPECT_EQ(withWordCount, C::documentAndWordCount);
}

TEST(ApplicationCapabilities, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<ApplicationCapabilities>(
        kMixed, records::fieldNames(shape()),
        {
            {"activeDocument", [](auto& c) { c.activeDocument = !c.activeDocument; }},
            {"documentPath", [](auto& c) { c.documentPath = !c.documentPath; }},
            {"wordCount", [](auto& c) { c.wordCount = !c.wordCount; }},
            {"textAccess", [](auto& c) { c.textAccess = !c.textAccess; }},
            {"projectDetection", [](auto& c) { c.projectDetection = !c.projectDetection; }},
            {"changeDetection", [](auto& c) { c.changeDetection = !c.changeDetection; }},
        });
}

}  // namespace
}  // namespace lexmoor
