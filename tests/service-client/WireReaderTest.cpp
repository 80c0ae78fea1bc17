#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/LexmoorError.h"
#include "service-client/WireReader.h"

namespace lexmoor {
namespace {

TEST(WireKeyConversion, FollowsTheServiceNamingRule) {
    struct Row {
        const char* key;
        const char* converted;
    };
    const Row rows[] = {
        {"display_name", "displayName"},
        {"og_image_url", "ogImageUrl"},
        {"views_last_30", "viewsLast30"},
        {"views_last30", "viewsLast30"},
        {"expires_in", "expiresIn"},
        {"error", "error"},
        // No underscore: unchanged, so a differently cased name never matches.
        {"avatarURL", "avatarURL"},
        {"viewsLast30", "viewsLast30"},
        // Leading and trailing underscores stay; empty pieces vanish.
        {"_private_key_", "_privateKey_"},
        {"__a__b__", "__aB__"},
        {"a__b", "aB"},
        {"___", "___"},
        {"_", "_"},
        {"", ""},
        // The first piece is lower-cased, later pieces capitalised with a lower-case rest.
        {"DISPLAY_NAME", "displayName"},
        {"avatar_URL", "avatarUrl"},
        {"x_1a", "x1a"},
        // Bytes outside ASCII pass through.
        {"caf\xc3\xa9_au_lait",
         "caf\xc3\xa9"
         "AuLait"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(wire::convertFromSnakeCase(row.key), row.converted);
    }
}

// A small wire form with every kind of member.
struct Sample {
    std::int64_t count = 0;
    std::optional<double> share;
    std::optional<std::string> displayName;
    std::vector<std::int64_t> values;

    static Sample decodeWire(const wire::Reader& reader) {
        return Sample{reader.required<std::int64_t>("count"), reader.optional<double>("share"),
                      reader.optional<std::string>("displayName"),
                      reader.required<std::vector<std::int64_t>>("values")};
    }
};

struct Outer {
    Sample inner;
    static Outer decodeWire(const wire::Reader& reader) {
        return Outer{reader.required<Sample>("innerValue")};
    }
};

bool failsWithOneDecodeError(std::string_view reply) {
    try {
        wire::decodeReply<Outer>(reply);
        return false;
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
        return true;
    }
}

TEST(WireReader, ConvertsNamesAtEveryLevel) {
    const Outer value = wire::decodeReply<Outer>(
        R"({"inner_value": {"count": 2.0, "share": 1, "display_name": "Ann", "values": [1, -2]},
            "extra": {"anything": [true]}})");
    EXPECT_EQ(value.inner.count, 2);
    EXPECT_EQ(value.inner.share, 1.0);
    EXPECT_EQ(value.inner.displayName, "Ann");
    EXPECT_EQ(value.inner.values, (std::vector<std::int64_t>{1, -2}));
}

TEST(WireReader, MissingAndNullOptionalsReadAsAbsent) {
    for (const char* reply : {R"({"inner_value": {"count": 1, "values": []}})",
                              R"({"inner_value": {"count": 1, "share": null,
                                  "display_name": null, "values": []}})"}) {
        SCOPED_TRACE(reply);
        const Outer value = wire::decodeReply<Outer>(reply);
        EXPECT_EQ(value.inner.share, std::nullopt);
        EXPECT_EQ(value.inner.displayName, std::nullopt);
    }
}

TEST(WireReader, KeysThatConvertAlikeResolveTheSameWayEveryTime) {
    // The first key in the object's sorted order wins, whatever order the text used.
    for (
        const char* reply :
        {R"({"inner_value": {"count": 1, "values": [], "display_name": "a", "displayName": "b"}})",
         R"({"inner_value": {"displayName": "b", "display_name": "a", "count": 1, "values": []}})"}) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(wire::decodeReply<Outer>(reply).inner.displayName, "b");
    }
}

TEST(WireReader, EveryMisfitFailsTheWholeReplyWithOneError) {
    const char* replies[] = {
        "",
        "not json",
        "null",
        "[]",
        R"({"inner_value": {"count": 1, "values": []}} trailing)",
        R"({})",
        R"({"inner_value": null})",
        R"({"inner_value": []})",
        R"({"inner_value": {"values": []}})",
        R"({"inner_value": {"count": null, "values": []}})",
        R"({"inner_value": {"count": 1.5, "values": []}})",
        R"({"inner_value": {"count": "1", "values": []}})",
        R"({"inner_value": {"count": true, "values": []}})",
        R"({"inner_value": {"count": 9223372036854775808, "values": []}})",
        R"({"inner_value": {"count": 1e19, "values": []}})",
        R"({"inner_value": {"count": 1, "share": 1e400, "values": []}})",
        R"({"inner_value": {"count": 1, "share": "0.5", "values": []}})",
        R"({"inner_value": {"count": 1, "display_name": 5, "values": []}})",
        R"({"inner_value": {"count": 1, "values": {}}})",
        R"({"inner_value": {"count": 1, "values": [1, 2.5]}})",
        R"({"inner_value": {"count": 1, "values": [null]}})",
        // 1e400 fails even where nothing reads it: the text is not valid JSON for us.
        R"({"inner_value": {"count": 1, "values": []}, "ignored": 1e400})",
        "{\"inner_value\": {\"count\": 1, \"values\": [], \"display_name\": \"\xff\"}}",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(failsWithOneDecodeError(reply));
    }
}

TEST(WireReader, DeeplyNestedRepliesFailCleanly) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(failsWithOneDecodeError(deep));
    EXPECT_TRUE(failsWithOneDecodeError(R"({"inner_value": )" + deep + "}"));
}

TEST(WireReader, TheErrorNamesThePathButNotTheValue) {
    try {
        wire::decodeReply<Outer>(R"({"inner_value": {"count": 1, "values": ["secret title"]}})");
        FAIL() << "decoded";
    } catch (const LexmoorError& error) {
        EXPECT_NE(error.message().find("$.innerValue.values[0]"), std::string::npos)
            << error.message();
        EXPECT_EQ(error.message().find("secret"), std::string::npos);
    }
}

}  // namespace
}  // namespace lexmoor
