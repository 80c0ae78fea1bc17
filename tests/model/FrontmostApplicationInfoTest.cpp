#include <gtest/gtest.h>

#include "RecordChecks.h"
#include "model/FrontmostApplicationInfo.h"

namespace lexmoor {
namespace {

using records::RecordJson;

FrontmostApplicationInfo writer() {
    return FrontmostApplicationInfo{
        .bundleIdentifier = "org.libreoffice.LibreOffice",
        .localizedName = "LibreOffice Writer",
        .processIdentifier = 2147483647,
        .formerBundleIdentifier = "libreoffice-writer",
    };
}

records::JsonShape<FrontmostApplicationInfo> shape() {
    return {
        .full = writer(),
        .minimal = FrontmostApplicationInfo{.localizedName = "Unknown", .processIdentifier = -1},
        .required = {"localizedName", "processIdentifier"},
        .optional = {"bundleIdentifier", "formerBundleIdentifier"},
        // A process identifier is 32 bits wide.
        .int32s = {"processIdentifier"},
    };
}

INSTANTIATE_TEST_SUITE_P(FrontmostApplicationInfo, RecordJson,
                         ::testing::ValuesIn(records::jsonCases(shape())), records::jsonCaseName);

TEST(FrontmostApplicationInfo, EqualityCoversEveryField) {
    records::expectEachFieldChangeBreaksEquality<FrontmostApplicationInfo>(
        writer(), records::fieldNames(shape()),
        {
            {"bundleIdentifier", [](auto& f) { f.bundleIdentifier.reset(); }},
            {"localizedName", [](auto& f) { f.localizedName = "LibreOffice"; }},
            {"processIdentifier", [](auto& f) { f.processIdentifier = 1; }},
            {"formerBundleIdentifier", [](auto& f) { f.formerBundleIdentifier.reset(); }},
        });
}

}  // namespace
}  // namespace lexmoor
