#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/GoalMetric.h"
#include "model/InactivityTimeout.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "model/TrackingMode.h"

namespace lexmoor {
namespace {

// A nested record whose fields are written out of key order on purpose.
struct Inner {
    std::string zeta;
    double alpha = 0;
    std::int32_t middle = 0;

    friend bool operator==(const Inner&, const Inner&) = default;

    static Inner decodeJson(const json::Reader& reader) {
        return Inner{reader.required<std::string>("zeta"), reader.required<double>("alpha"),
                     reader.required<std::int32_t>("middle")};
    }
    void encodeJson(json::Writer& writer) const {
        writer.required("zeta", zeta);
        writer.required("alpha", alpha);
        writer.required("middle", middle);
    }
};

struct Sample {
    std::int32_t count = 0;
    std::uint16_t keyCode = 0;
    std::int64_t total = 0;
    double ratio = 0;
    Date when;
    TrackingMode mode = TrackingMode::manual;
    InactivityTimeout timeout = InactivityTimeout::fiveMinutes;
    std::optional<std::string> note;
    std::optional<GoalMetric> metric;
    std::optional<std::int32_t> limit;
    std::vector<double> values;
    std::map<std::string, Inner> byName;
    Inner inner;

    friend bool operator==(const Sample&, const Sample&) = default;

    static Sample decodeJson(const json::Reader& reader) {
        Sample s;
        s.count = reader.required<std::int32_t>("count");
        s.keyCode = reader.required<std::uint16_t>("keyCode");
        s.total = reader.required<std::int64_t>("total");
        s.ratio = reader.required<double>("ratio");
        s.when = reader.required<Date>("when");
        s.mode = reader.required<TrackingMode>("mode");
        s.timeout = reader.required<InactivityTimeout>("timeout");
        s.note = reader.optional<std::string>("note");
        s.metric = reader.optional<GoalMetric>("metric");
        s.limit = reader.optional<std::int32_t>("limit");
        s.values = reader.required<std::vector<double>>("values");
        s.byName = reader.required<std::map<std::string, Inner>>("byName");
        s.inner = reader.required<Inner>("inner");
        return s;
    }
    void encodeJson(json::Writer& writer) const {
        writer.required("timeout", timeout);
        writer.required("mode", mode);
        writer.required("when", when);
        writer.required("ratio", ratio);
        writer.required("total", total);
        writer.required("keyCode", keyCode);
        writer.required("count", count);
        writer.optional("note", note);
        writer.optional("metric", metric);
        writer.optional("limit", limit);
        writer.required("values", values);
        writer.required("byName", byName);
        writer.required("inner", inner);
    }
};

// The stored form of a small sample; tests replace one member to probe one rule.
json::Value sampleObject() {
    return json::parse(R"({
        "count": 3, "keyCode": 40, "total": 12, "ratio": 0.5, "when": 1700000000.25,
        "mode": "automatic", "timeout": 300, "values": [], "byName": {},
        "inner": {"zeta": "z", "alpha": 1.5, "middle": 2}
    })");
}

Sample decodeSample(const json::Value& object) {
    return json::decode<Sample>(object, json::kStoreOptions);
}

// The sample's text with one member spelt exactly as given: what a number's text says is
// lost once it is in a document.
std::string sampleTextWith(const std::string& key, const std::string& text) {
    json::Value object = sampleObject();
    object[key] = "@";
    std::string result = json::dump(object);
    result.replace(result.find("\"@\""), 3, text);
    return result;
}

std::string nested(std::size_t levels, std::string_view open, std::string_view close,
                   std::string_view inner = "") {
    std::string text;
    text.reserve(levels * (open.size() + close.size()) + inner.size());
    for (std::size_t i = 0; i < levels; ++i) {
        text.append(open);
    }
    text.append(inner);
    for (std::size_t i = 0; i < levels; ++i) {
        text.append(close);
    }
    return text;
}

// The error parse throws for `text`, if any.
std::optional<LexmoorError> parseError(std::string_view text) {
    try {
        json::parse(text);
    } catch (const LexmoorError& error) {
        return error;
    }
    return std::nullopt;
}

TEST(Json, IntegerFieldsRefuseAnythingButWholeNumbersInRange) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"count", "1.5"},
        {"count", "true"},
        {"count", "\"1\""},
        {"count", "2147483648"},
        {"count", "-2147483649"},
        {"count", "1e300"},
        {"keyCode", "70000"},
        {"keyCode", "65536"},
        {"keyCode", "-1"},
        {"total", "9223372036854775808"},
        {"total", "-9223372036854775809"},
        {"total", "9223372036854775807.0"},
        // A whole number past 2^53 in float form: the double cannot say which integer was
        // written, so accepting it would change the value silently.
        {"total", "9007199254740993.0"},
        {"total", "9007199254740992.0"},
        {"limit", "0.5"},
        {"limit", "false"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        json::Value object = sampleObject();
        object[c.key] = json::parse(c.value);
        EXPECT_THROW(decodeSample(object), LexmoorError);
    }

    struct Accepted {
        const char* key;
        const char* value;
        std::int64_t expected;
    };
    const Accepted accepted[] = {
        {"count", "-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"count", "2147483647", std::numeric_limits<std::int32_t>::max()},
        {"count", "2.0", 2},
        {"count", "1e3", 1000},
        {"count", "-0.0", 0},
        {"keyCode", "65535", 65535},
        {"total", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"total", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"total", "9007199254740991.0", 9007199254740991},
        {"total", "-9007199254740991.0", -9007199254740991},
    };
    for (const Accepted& c : accepted) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        json::Value object = sampleObject();
        object[c.key] = json::parse(c.value);
        const Sample sample = decodeSample(object);
        const std::int64_t got = std::string_view(c.key) == "count"     ? sample.count
                                 : std::string_view(c.key) == "keyCode" ? sample.keyCode
                                                                        : sample.total;
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Json, WholenessIsJudgedOnTheNumbersText) {
    struct Case {
        const char* key;
        const char* text;
        std::optional<double> expected;  // absent: refused
    };
    const Case cases[] = {
        // Text that only rounds into a whole double: refused wherever it stands.
        {"count", "1e-400", std::nullopt},
        {"count", "-1e-400", std::nullopt},
        {"count", "1.0000000000000001", std::nullopt},
        {"count", "0.99999999999999999", std::nullopt},
        {"count", "2.00000000000000000001", std::nullopt},
        {"total", "4503599627370496.5", std::nullopt},
        {"ratio", "1e-400", std::nullopt},
        {"ratio", "1.0000000000000001", std::nullopt},
        // Exponents out of range.
        {"count", "1e400", std::nullopt},
        {"ratio", "-1e400", std::nullopt},
        {"total", "1e19", std::nullopt},
        {"count", "1e99999999999999999999", std::nullopt},
        // An exponent past the 64-bit range still counts as the tiny number it makes.
        {"count", "1e-9999999999999999999", std::nullopt},
        {"total", "-5e-99999999999999999999", std::nullopt},
        {"ratio", "1e-9999999999999999999", std::nullopt},
        // Exact integers in any spelling.
        {"count", "1e2", 100},
        {"count", "1E+2", 100},
        {"count", "1.5e1", 15},
        {"count", "100e-2", 1},
        {"count", "2.000", 2},
        {"count", "-0.0", 0},
        {"count", "0e-400", 0},
        {"count", "0.0000e99999999999999999999", 0},
        {"total", "9007199254740991.0e0", 9007199254740991.0},
        // Doubles that are not whole stay what they are.
        {"ratio", "1e-320", 1e-320},
        {"ratio", "1.0000000000000002", 1.0000000000000002},
        {"ratio", "2.5e-1", 0.25},
    };
    for (const Case& c : cases) {
        const std::string text = sampleTextWith(c.key, c.text);
        SCOPED_TRACE(text);
        if (!c.expected) {
            EXPECT_THROW(json::decodeText<Sample>(text), LexmoorError);
            continue;
        }
        const Sample sample = json::decodeText<Sample>(text);
        const double got = std::string_view(c.key) == "count"   ? sample.count
                           : std::string_view(c.key) == "total" ? static_cast<double>(sample.total)
                                                                : sample.ratio;
        EXPECT_EQ(got, *c.expected);
    }
}

TEST(Json, MalformedTextCorpus) {
    using namespace std::string_literals;
    const std::string deepString = "[\"" + std::string(1000, '[') + "\\\"{\"]";
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"arrays at the limit", nested(256, "[", "]"), true},
        {"objects at the limit", nested(255, "{\"a\":", "}", "{}"), true},
        {"arrays past the limit", nested(257, "[", "]"), false},
        {"objects past the limit", nested(256, "{\"a\":", "}", "{}"), false},
        {"mixed past the limit", nested(128, "[{\"k\":", "}]", "[]"), false},
        {"100000 arrays", nested(100000, "[", "]"), false},
        {"100000 objects", nested(100000, "{\"a\":", "}", "1"), false},
        {"100000 unclosed arrays", std::string(100000, '['), false},
        {"brackets inside a string", deepString, true},
        {"NUL after the document", "{\"a\":1}\0{\"b\":2}"s, false},
        {"NUL at the end", "{\"a\":1}\0"s, false},
        {"NUL alone", "\0"s, false},
        {"NUL inside a string", "{\"a\":\"x\0y\"}"s, false},
        {"escaped NUL inside a string", R"({"a":"\u0000"})", true},
        {"number past the double range", "[1e400]", false},
        {"number rounded to zero", "[1e-400]", false},
        {"number rounded to one", "[1.0000000000000001]", false},
        {"rounded to zero by a 19-digit exponent", R"({"a":1e-9999999999999999999})", false},
        {"rounded to zero by a 1000-digit exponent", "[1e-" + std::string(1000, '9') + "]", false},
        {"number below the normal range", "[1e-320]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = parseError(c.text);
        EXPECT_EQ(!error, c.accepted);
        if (error) {
            EXPECT_EQ(error->errorCase(), LexmoorError::Case::invalidData);
        } else {
            // The deepest accepted document still dumps back exactly.
            EXPECT_EQ(json::dump(json::parse(c.text)), c.text);
        }
    }
}

TEST(Json, NestingOfBuiltValuesIsMeasuredWithoutRecursion) {
    json::Value value = json::Value::array();
    json::Value* innermost = &value;
    for (int level = 1; level < 100000; ++level) {
        // Arrays and objects in turn.
        innermost = innermost->is_array() ? &innermost->emplace_back(json::Value::object())
                                          : &((*innermost)["a"] = json::Value::array());
    }
    EXPECT_TRUE(json::nestsDeeperThan(value, 99999));
    EXPECT_FALSE(json::nestsDeeperThan(value, 100000));
    EXPECT_FALSE(json::nestsDeeperThan(json::Value(1), 0));
    EXPECT_TRUE(json::nestsDeeperThan(json::parse("[1, {}]"), 1));
    EXPECT_FALSE(json::nestsDeeperThan(json::parse("[1, {}]"), 2));
}

TEST(Json, DoubleFieldsAcceptIntegersOnly) {
    json::Value object = sampleObject();
    object["ratio"] = 3;
    EXPECT_EQ(decodeSample(object).ratio, 3.0);
    for (const char* value : {"true", "\"0.5\"", "null", "[]"}) {
        SCOPED_TRACE(value);
        object["ratio"] = json::parse(value);
        EXPECT_THROW(decodeSample(object), LexmoorError);
    }
}

TEST(Json, WritingNonFiniteNumbersFails) {
    const double nonFinite[] = {std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
    for (double bad : nonFinite) {
        SCOPED_TRACE(text::fromDouble(bad));
        Sample ratio;
        ratio.ratio = bad;
        EXPECT_THROW(json::encodeText(ratio), LexmoorError);
        Sample nested;
        nested.inner.alpha = bad;
        EXPECT_THROW(json::encodeText(nested), LexmoorError);
        Sample listed;
        listed.values = {1.0, bad};
        EXPECT_THROW(json::encodeText(listed), LexmoorError);
        Sample dated;
        dated.when = Date(bad);
        EXPECT_THROW(json::encodeText(dated), LexmoorError);
        EXPECT_THROW(json::encodeText(dated, json::kFileOptions), LexmoorError);
    }
}

TEST(Json, EnumsDecodeOnlyFromExactStoredValues) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case refused[] = {
        {"mode", "\"Automatic\""},  // the display name
        {"mode", "\"AUTOMATIC\""},
        {"mode", "\" automatic\""},
        {"mode", "\"auto\""},
        {"mode", "\"\""},
        {"mode", "0"},
        {"timeout", "\"300\""},
        {"timeout", "45"},
        {"timeout", "300.5"},
        {"timeout", "true"},
        {"metric", "\"Words\""},  // optional, but present with a wrong value
        {"metric", "1"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        json::Value object = sampleObject();
        object[c.key] = json::parse(c.value);
        EXPECT_THROW(decodeSample(object), LexmoorError);
    }
    json::Value object = sampleObject();
    object["mode"] = "automaticFiltered";
    object["timeout"] = 0;
    object["metric"] = "activeMinutes";
    const Sample sample = decodeSample(object);
    EXPECT_EQ(sample.mode, TrackingMode::automaticFiltered);
    EXPECT_EQ(sample.timeout, InactivityTimeout::never);
    EXPECT_EQ(sample.metric, GoalMetric::activeMinutes);
}

TEST(Json, MissingOrNullOptionalIsAbsentButRequiredFails) {
    json::Value object = sampleObject();
    EXPECT_EQ(decodeSample(object).note, std::nullopt);
    object["note"] = nullptr;
    object["limit"] = nullptr;
    object["metric"] = nullptr;
    const Sample sample = decodeSample(object);
    EXPECT_EQ(sample.note, std::nullopt);
    EXPECT_EQ(sample.limit, std::nullopt);
    EXPECT_EQ(sample.metric, std::nullopt);

    for (const char* key : {"count", "mode", "when", "values", "inner"}) {
        SCOPED_TRACE(key);
        json::Value missing = sampleObject();
        missing.erase(key);
        EXPECT_THROW(decodeSample(missing), LexmoorError);
        json::Value null = sampleObject();
        null[key] = nullptr;
        EXPECT_THROW(decodeSample(null), LexmoorError);
    }
    json::Value nested = sampleObject();
    nested["inner"].erase("middle");
    EXPECT_THROW(decodeSample(nested), LexmoorError);
}

TEST(Json, AbsentOptionalsAreOmittedAndUnknownKeysIgnored) {
    Sample sample;
    const std::string text = json::encodeText(sample);
    EXPECT_EQ(text.find("note"), std::string::npos);
    EXPECT_EQ(text.find("metric"), std::string::npos);
    EXPECT_EQ(text.find("limit"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);

    sample.note = "";
    sample.limit = 0;
    const std::string withValues = json::encodeText(sample);
    EXPECT_NE(withValues.find("\"note\":\"\""), std::string::npos);
    EXPECT_NE(withValues.find("\"limit\":0"), std::string::npos);

    json::Value object = sampleObject();
    object["later"] = json::parse(R"({"added": [1, "two", null]})");
    object["inner"]["alsoLater"] = true;
    EXPECT_NO_THROW(decodeSample(object));
}

TEST(Json, ObjectsComeOutWithSortedKeysAtEveryLevel) {
    Sample sample;
    sample.count = 1;
    sample.values = {0.5};
    sample.byName = {{"b", Inner{"y", 2.5, 3}}, {"a", Inner{"x", 1.0, 4}}};
    sample.inner = Inner{"q", 0.25, 7};
    EXPECT_EQ(json::encodeText(sample),
              R"({"byName":{"a":{"alpha":1.0,"middle":4,"zeta":"x"},)"
              R"("b":{"alpha":2.5,"middle":3,"zeta":"y"}},)"
              R"("count":1,"inner":{"alpha":0.25,"middle":7,"zeta":"q"},"keyCode":0,)"
              R"("mode":"manual","ratio":0.0,"timeout":300,"total":0,"values":[0.5],"when":0.0})");

    Inner inner{"q", 0.25, 7};
    EXPECT_EQ(json::encodeText(inner, json::kStoreOptions, json::Style::pretty),
              "{\n  \"alpha\": 0.25,\n  \"middle\": 7,\n  \"zeta\": \"q\"\n}");
}

TEST(Json, RoundTripKeepsEveryValue) {
    Sample sample;
    sample.count = -7;
    sample.keyCode = 65535;
    sample.total = std::numeric_limits<std::int64_t>::min();
    sample.ratio = 0.1 + 0.2;
    sample.when = Date(1700000000.123456789);
    sample.mode = TrackingMode::automaticFiltered;
    sample.timeout = InactivityTimeout::fifteenMinutes;
    sample.note = "caf\u00e9 \"quoted\"\n";
    sample.metric = GoalMetric::sessions;
    sample.limit = 0;
    sample.values = {-0.0, 5e-324, 1.7976931348623157e308};
    sample.byName = {{"k", Inner{"v", -1.5, -2}}};
    sample.inner = Inner{"", 1e-9, 0};
    const std::string text = json::encodeText(sample);
    const Sample back = json::decodeText<Sample>(text);
    EXPECT_EQ(back, sample);
    EXPECT_EQ(json::encodeText(back), text);
}

TEST(Json, IsoDatesHaveWholeSecondsAndZ) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {1700000000.75, "2023-11-14T22:13:20Z"},  // the fraction is dropped
        {-0.5, "1969-12-31T23:59:59Z"},           // rounds down, not toward zero
        {951782400, "2000-02-29T00:00:00Z"},
        {-62135596800, "0001-01-01T00:00:00Z"},
        {253402300799, "9999-12-31T23:59:59Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(json::encode(Date(c.seconds), json::kFileOptions), json::Value(c.text));
        EXPECT_EQ(json::decode<Date>(json::Value(c.text), json::kFileOptions),
                  Date(std::floor(c.seconds)));
    }
    // The store's form keeps the fraction as a number.
    EXPECT_EQ(json::encode(Date(1700000000.75), json::kStoreOptions), json::Value(1700000000.75));
    // Years ISO text cannot hold fail instead of writing a wrong text.
    EXPECT_THROW(json::encode(Date(253402300800.0), json::kFileOptions), LexmoorError);
    EXPECT_THROW(json::encode(Date(-62135596801.0), json::kFileOptions), LexmoorError);
}

TEST(Json, IsoDateReading) {
    EXPECT_EQ(json::parseISO8601("2023-11-14T23:13:20+01:00"), Date(1700000000));
    EXPECT_EQ(json::parseISO8601("2023-11-14T17:43:20-04:30"), Date(1700000000));
    const char* const refused[] = {
        "2023-11-14T22:13:20",
        "2023-11-14T22:13:20z",
        "2023-11-14 22:13:20Z",
        "2023-11-14T22:13:20.5Z",
        "2023-02-29T00:00:00Z",
        "2023-13-01T00:00:00Z",
        "2023-11-14T24:00:00Z",
        "2023-11-14T22:60:00Z",
        "2023-11-14T22:13:20+0100",
        "2023-11-14T22:13:20+24:00",
        "2023-11-14T22:13:20Z junk",
        "",
        "+023-11-14T22:13:20Z",
        // Instants formatISO8601 cannot write back.
        "0000-01-01T00:00:00Z",
        "0000-12-31T23:59:59Z",
        "0001-01-01T00:59:59+01:00",
        "9999-12-31T23:00:00-01:00",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(json::parseISO8601(text), std::nullopt);
        EXPECT_THROW(json::decode<Date>(json::Value(text), json::kFileOptions), LexmoorError);
    }
    // The ends of the writable range, however they are spelt.
    EXPECT_EQ(json::parseISO8601("0001-01-01T01:00:00+01:00"), Date(-62135596800));
    EXPECT_EQ(json::parseISO8601("9999-12-31T22:59:59-01:00"), Date(253402300799));
    EXPECT_EQ(json::parseISO8601("9999-12-31T23:59:59.5Z", json::Fraction::allowed),
              Date(253402300799.5));
    EXPECT_EQ(json::parseISO8601("0000-12-31T23:59:59.5Z", json::Fraction::allowed), std::nullopt);
    // Each form refuses the other's shape.
    EXPECT_THROW(json::decode<Date>(json::Value(1700000000), json::kFileOptions), LexmoorError);
    EXPECT_THROW(json::decode<Date>(json::Value("2023-11-14T22:13:20Z"), json::kStoreOptions),
                 LexmoorError);
}

TEST(Json, ErrorsNameThePathButNotTheValue) {
    json::Value object = sampleObject();
    object["inner"]["middle"] = "private document name";
    try {
        decodeSample(object);
        FAIL() << "decoding should fail";
    } catch (const LexmoorError& error) {
        EXPECT_EQ(error.errorCase(), LexmoorError::Case::invalidData);
        EXPECT_NE(error.message().find("$.inner.middle"), std::string::npos) << error.message();
        EXPECT_EQ(error.message().find("private"), std::string::npos) << error.message();
    }
    // Writing, an element of a list is named by its index.
    Sample listed;
    listed.values = {1.0, 2.0, std::numeric_limits<double>::infinity()};
    try {
        json::encodeText(listed);
        FAIL() << "encoding should fail";
    } catch (const LexmoorError& error) {
        EXPECT_NE(error.message().find("$.values[2]"), std::string::npos) << error.message();
    }
}

TEST(Json, MalformedTextFails) {
    for (const char* text :
         {"", "{", "{\"a\":1} x", "{'a':1}", "{\"a\":NaN}", "[1,]", "{\"a\":1,}", "/* c */ {}"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(json::parse(text), LexmoorError);
    }
    EXPECT_THROW(json::decodeText<Inner>("[]"), LexmoorError);
    EXPECT_THROW(json::decodeText<Inner>("null"), LexmoorError);
}

// Numbers must read and write the same whatever locale the interface installs.
class JsonUnderCommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
            GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (tools/install-deps.sh adds it)";
        }
        std::setlocale(LC_ALL, saved_.c_str());
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

    std::string saved_;
};

TEST_F(JsonUnderCommaLocale, RoundTripGivesTheSameText) {
    Sample sample;
    sample.ratio = 0.1;
    sample.when = Date(1700000000.123);
    sample.values = {1234.5678, -1e-7, 3.141592653589793, 2.5e300};
    sample.byName = {{"k", Inner{"v", 0.75, 1}}};
    sample.inner = Inner{"w", 1.0 / 3.0, 2};

    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const std::string inC = json::encodeText(sample);
    const std::string prettyInC = json::encodeText(sample, json::kFileOptions, json::Style::pretty);

    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    const std::string inGerman = json::encodeText(sample);
    EXPECT_EQ(inGerman, inC);
    EXPECT_EQ(json::encodeText(sample, json::kFileOptions, json::Style::pretty), prettyInC);
    const Sample back = json::decodeText<Sample>(inGerman);
    EXPECT_EQ(back, sample);
    EXPECT_EQ(json::encodeText(back), inC);

    // The lexer spells the point as the locale's separator; wholeness is judged all the same.
    EXPECT_EQ(json::decodeText<Sample>(sampleTextWith("count", "1.5e1")).count, 15);
    EXPECT_THROW(json::decodeText<Sample>(sampleTextWith("count", "1.0000000000000001")),
                 LexmoorError);

    EXPECT_EQ(text::fromDouble(0.5), "0.5");
    EXPECT_EQ(text::fromDouble(1234.5678, 2), "1234.57");
    EXPECT_EQ(text::toDouble("0.5"), 0.5);
    EXPECT_EQ(text::toDouble("0,5"), std::nullopt);
}

}  // namespace
}  // namespace lexmoor
