#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "RecordChecks.h"
#include "model/Session.h"

namespace lexmoor {
namespace {

using records::RecordJson;

static_assert(records::Hashable<Session>);

constexpr Date kStart(1'700'000'000);

// Every optional field present, two ranges in each list.
Session fullSession() {
    return Session{"3C6E1B2A-9F8D-4E7C-B6A5-0D1E2F3A4B5C",
                   "9D2B6C1A-0E4F-4B7A-A1C3-5E6F7A8B9C0D",
                   "6A5B4C3D-2E1F-4A0B-9C8D-7E6F5A4B3C2D",
                   "0F1E2D3C-4B5A-4968-8776-5A4B3C2D1E0F",
                   kStart,
                   kStart + 3600,
                   1200.5,
                   3000,
                   1000,
                   1250,
                   300,
                   50,
                   250,
                   SessionType::revising,
                   "Chapter 3",
                   {TimeRange(kStart + 60, kStart + 600), TimeRange(kStart + 900, kStart + 1560)},
                   {TimeRange(kStart, kStart + 1800), TimeRange(kStart + 2400, kStart + 3600)},
                   true};
}

Session openSession() {
    return Session{.id = "S",
                   .startedAt = kStart,
                   .activeSeconds = 0,
                   .focusSeconds = 0,
                   .sessionType = SessionType::drafting,
                   .activeRanges = {},
                   .focusRanges = {},
                   .isRecovered = false};
}

records::JsonShape<Session> shape() {
    return {
        .full = fullSession(),
        .minimal = openSession(),
        .required = {"id", "startedAt", "activeSeconds", "focusSeconds", "sessionType",
                     "activeRanges", "focusRanges", "isRecovered"},
        .optional = {"projectID", "documentID", "applicationID", "endedAt", "startingWordCount",
                     "endingWordCount", "wordsAdded", "wordsRemoved", "netWordChange", "notes"},
        .enums = {"sessionType"},
        .int64s = {"startingWordCount", "endingWordCount", "wordsAdded", "wordsRemoved",
                   "netWordChange"},
        .rejected =
            {
                {"isRecovered", 0},
                {"focusRanges", json::Value::object()},
            },
        .edits =
            {
                {"emptyRanges", [](json::Value& o) { o["activeRanges"] = json::Value::array(); },
                 [](Session& s) { s.activeRanges.clear(); }},
                {"integerSeconds", [](json::Value& o) { o["activeSeconds"] = 600; },
                 [](Session& s) { s.activeSeconds = 600.0; }},
                // One failing range fails the whole session.
                {"rangeWithoutEnd", [](json::Value& o) { o["focusRanges"][1].erase("end"); }},
            },
    };
}

INSTANTIATE_TEST_SUITE_P(Session, RecordJson, ::testing::ValuesIn(records::jsonCases(shape())),
                         records::jsonCaseName);

TEST(Session, AbsentOptionalsAreLeftOut) {
    const json::Value encoded = json::encode(openSession(), json::kStoreOptions);
    EXPECT_EQ(records::keysOf(encoded),
              (std::set<std::string>{"id", "startedAt", "activeSeconds", "focusSeconds",
                                     "sessionType", "activeRanges", "focusRanges", "isRecovered"}));
    EXPECT_EQ(encoded["activeRanges"], json::Value::array());
    EXPECT_EQ(json::decode<Session>(encoded, json::kStoreOptions), openSession());
}

TEST(Session, RangesTakeTheCodersDateForm) {
    Session session = openSession();
    session.activeRanges = {TimeRange(kStart, kStart + 60)};
    EXPECT_EQ(json::encode(session, json::kStoreOptions)["activeRanges"][0]["start"],
              json::Value(1'700'000'000.0));
    EXPECT_EQ(json::encode(session, json::kFileOptions)["activeRanges"][0]["start"],
              json::Value("2023-11-14T22:13:20Z"));
}

TEST(Session, NonFiniteSecondsCannotBeWritten) {
    Session session = openSession();
    session.focusSeconds = std::numeric_limits<double>::infinity();
    EXPECT_THROW(json::encodeText(session), LexmoorError);
    session = openSession();
    session.activeSeconds = std::nan("");
    EXPECT_THROW(json::encodeText(session), LexmoorError);
}

TEST(Session, OpenAndDuration) {
    const struct {
        const char* name;
        Date startedAt;
        std::optional<Date> endedAt;
        bool open;
        double duration;
    } rows[] = {
        {"open", kStart, std::nullopt, true, 0},
        {"open, start far in the past", Date(0), std::nullopt, true, 0},
        {"ended after an hour", kStart, kStart + 3600, false, 3600},
        {"ended at its start", kStart, kStart, false, 0},
        {"ended before its start", kStart, kStart - 30, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Session session = openSession();
        session.startedAt = row.startedAt;
        session.endedAt = row.endedAt;
        // Neither the active time nor the ranges enter either figure.
        session.activeSeconds = 99;
        session.activeRanges = {TimeRange(kStart, kStart + 99)};
        EXPECT_EQ(session.isOpen(), row.open);
        EXPECT_EQ(session.duration(), row.duration);
    }
}

TEST(Session, ComputedNetWordChange) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::optional<std::int64_t> starting;
        std::optional<std::int64_t> ending;
        std::optional<std::int64_t> expected;
    } rows[] = {
        {1000, 800, -200},
        {800, 1000, 200},
        {std::nullopt, 800, std::nullopt},
        {1000, std::nullopt, std::nullopt},
        {-1, kMax, std::nullopt},  // the difference does not fit
    };
    for (const auto& row : rows) {
        Session session = openSession();
        session.startingWordCount = row.starting;
        session.endingWordCount = row.ending;
        // The stored net change is never consulted.
        session.netWordChange = 12345;
        SCOPED_TRACE(json::encodeText(session));
        EXPECT_EQ(session.computedNetWordChange(), row.expected);
    }
}

TEST(Session, WordsPerMinute) {
    const struct {
        std::optional<std::int64_t> net;
        double activeSeconds;
        std::optional<double> expected;
    } rows[] = {
        {300, 600, 30.0},
        {-90, 180, -30.0},
        {7, 60, 7.0},
        {300, 0, std::nullopt},
        {300, -60, std::nullopt},
        {std::nullopt, 600, std::nullopt},
        {300, std::numeric_limits<double>::denorm_min(), std::nullopt},
    };
    for (const auto& row : rows) {
        Session session = openSession();
        session.netWordChange = row.net;
        session.activeSeconds = row.activeSeconds;
        // Neither focus time, duration nor the word counts enter the rate.
        session.focusSeconds = 5000;
        session.endedAt = kStart + 5000;
        session.startingWordCount = 0;
        session.endingWordCount = 900;
        SCOPED_TRACE(json::encodeText(session));
        EXPECT_EQ(session.wordsPerMinute(), row.expected);
    }
}

TEST(Session, EveryFieldTakesPartInEquality) {
    records::expectEachFieldChangeBreaksEquality<Session>(
        fullSession(), records::fieldNames(shape()),
        {
            {"id", [](Session& s) { s.id = "OTHER"; }},
            {"projectID", [](Session& s) { s.projectID.reset(); }},
            {"documentID", [](Session& s) { s.documentID = "OTHER"; }},
            {"applicationID", [](Session& s) { s.applicationID.reset(); }},
            {"startedAt", [](Session& s) { s.startedAt = s.startedAt + 0.25; }},
            {"endedAt", [](Session& s) { s.endedAt.reset(); }},
            {"activeSeconds", [](Session& s) { s.activeSeconds = 1200; }},
            {"focusSeconds", [](Session& s) { s.focusSeconds = 3001; }},
            {"startingWordCount", [](Session& s) { s.startingWordCount = 999; }},
            {"endingWordCount", [](Session& s) { s.endingWordCount.reset(); }},
            {"wordsAdded", [](Session& s) { s.wordsAdded = 301; }},
            {"wordsRemoved", [](Session& s) { s.wordsRemoved = 0; }},
            {"netWordChange", [](Session& s) { s.netWordChange = -250; }},
            {"sessionType", [](Session& s) { s.sessionType = SessionType::drafting; }},
            {"notes", [](Session& s) { s.notes = ""; }},
            {"notes", [](Session& s) { s.notes.reset(); }},
            // The order of the ranges counts, and so does their number.
            {"activeRanges", [](Session& s) { std::swap(s.activeRanges[0], s.activeRanges[1]); }},
            {"activeRanges", [](Session& s) { s.activeRanges.pop_back(); }},
            {"focusRanges", [](Session& s) { s.focusRanges[1].end = s.focusRanges[1].end + 1; }},
            {"isRecovered", [](Session& s) { s.isRecovered = false; }},
        });

    // Absent notes against empty notes, from the absent side too.
    Session withoutNotes = openSession();
    Session emptyNotes = openSession();
    emptyNotes.notes = "";
    EXPECT_FALSE(withoutNotes == emptyNotes);
}

}  // namespace
}  // namespace lexmoor
