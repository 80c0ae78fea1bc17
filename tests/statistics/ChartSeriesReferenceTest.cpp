// Every chart series and pattern against a plain transcription of its rules over a seeded
// history: records read through the repositories, every date asked of the calendar on its
// own, hours cut one calendar hour at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "fakes/RecordingDatabase.h"
#include "statistics/ChartSeriesTestSupport.h"

namespace lexmoor::testing {
namespace {

std::shared_ptr<Database> seededHistory() {
    static const std::shared_ptr<Database> seeded = [] {
        std::shared_ptr<Database> database = makeMigratedDatabase();
        const CalendarContext calendar = calendarIn("America/New_York");
        ProjectRepository projects(database);
        projects.insert(Project{.id = "p1",
                                .title = "One",
                                .type = ProjectType::novel,
                                .targetWordCount = 90'000,
                                .startingWordCount = 2'000,
                                .currentWordCount = 41'000,
                                .deadline = utc(2025, 6, 1),
                                .createdAt = utc(2023, 10, 1)});
        projects.insert(Project{.id = "p2",
                                .title = "Two",
                                .type = ProjectType::article,
                                .targetWordCount = 5'000,
                                .currentWordCount = 5'200,
                                .createdAt = utc(2024, 2, 1),
                                .startedAt = utc(2024, 2, 3)});
        DocumentRepository documents(database);
        const char* names[] = {"Chapter", "chapter", "\xC3\x89pilogue", "Notes"};
        const char* owners[] = {"p1", "p1", "p1", "p2"};
        for (int i = 0; i < 4; ++i) {
            documents.insert(Document{.id = "d" + std::to_string(i),
                                      .projectID = owners[i],
                                      .displayName = names[i],
                                      .createdAt = Date(0),
                                      .lastSeenAt = Date(0)});
        }
        SessionRepository sessions(database);
        WordCountSnapshotRepository samples(database);
        std::uint64_t state = 77;
        const auto next = [&state](std::uint64_t bound) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            return static_cast<std::int64_t>((state >> 33) % bound);
        };
        int count = 0;
        int sampleCount = 0;
        std::int64_t characters[4] = {5'000, 100, 0, 900};
        for (const Date day : calendar.days(utc(2023, 10, 20, 12), utc(2024, 12, 20, 12))) {
            if (next(10) < 3) {
                continue;
            }
            for (std::int64_t i = 0; i < 1 + next(3); ++i) {
                const Date start = day + 3'600.0 * static_cast<double>(next(24) - 12) +
                                   static_cast<double>(next(3'600));
                const double length = 300.0 + static_cast<double>(next(9'000));
                const std::int64_t document = next(5);  // 4: none
                const std::optional<std::string> documentID =
                    document < 4 ? std::optional<std::string>("d" + std::to_string(document))
                                 : std::nullopt;
                std::vector<TimeRange> ranges;
                double active = 0.55 * length;
                if (next(3) > 0) {
                    active = 0;
                    const double first = start.secondsSince1970();
                    for (double at = first; at < first + length; at += 1'500) {
                        const double piece = 200.0 + static_cast<double>(next(1'100));
                        ranges.emplace_back(Date(at), Date(std::min(at + piece, first + length)));
                        active += ranges.back().duration();
                    }
                }
                const bool open = next(25) == 0;
                const std::int64_t net = next(1'400) - 300;
                const std::int64_t kind = next(4);
                Session session{
                    .id = "s" + std::to_string(++count),
                    .projectID = document < 3    ? std::optional<std::string>("p1")
                                 : document == 3 ? std::optional<std::string>("p2")
                                                 : std::nullopt,
                    .documentID = documentID,
                    .startedAt = start,
                    .endedAt = open ? std::nullopt : std::optional<Date>(start + length),
                    .activeSeconds = active,
                    .endingWordCount =
                        kind == 0 ? std::optional<std::int64_t>(next(50'000)) : std::nullopt,
                    .wordsAdded = kind == 1 ? std::optional<std::int64_t>(net + 300) : std::nullopt,
                    .wordsRemoved = kind == 1 ? std::optional<std::int64_t>(300) : std::nullopt,
                    .netWordChange = kind == 3 ? std::nullopt : std::optional<std::int64_t>(net),
                    .sessionType = static_cast<SessionType>(next(8)),
                    .activeRanges = ranges,
                    .focusRanges = {}};
                sessions.insert(session);
                if (document < 4) {
                    const double first = start.secondsSince1970();
                    for (double at = first - 120; at < first + length + 240; at += 97) {
                        std::int64_t& c = characters[document];
                        c += next(400) - 100;
                        samples.insert(WordCountSnapshot{
                            .id = "w" + std::to_string(++sampleCount),
                            .timestamp = Date(at),
                            .documentID = documentID,
                            .projectID = session.projectID,
                            .wordCount = c / 5,
                            .characterCount =
                                next(9) == 0 ? std::nullopt : std::optional<std::int64_t>(c),
                            .source = "test"});
                    }
                }
            }
        }
        auto clock = std::make_shared<MutableDateProvider>(utc(2025, 1, 1));
        StatisticsService(database, clock, calendar, UserSettings::defaultSettings())
            .rebuildDailyAggregates();
        return database;
    }();
    return seeded;
}

// The rules of the hour, day and career figures, written out plainly.
class SeriesReference {
  private:
    template <class Map>
    static auto valuesOf(const Map& entries) {
        std::vector<typename Map::mapped_type> result;
        for (const auto& [key, value] : entries) {
            result.push_back(value);
        }
        return result;
    }

  public:
    SeriesReference(std::shared_ptr<Database> database, CalendarContext calendar, Date now)
        : database_(database),
          sessions_(database),
          snapshots_(database),
          projects_(database),
          documents_(database),
          aggregates_(database),
          calendar_(std::move(calendar)),
          now_(now) {}

    // Pieces of [from, to) by calendar hour.
    std::vector<std::pair<int, double>> hourPieces(Date from, Date to) const {
        std::vector<std::pair<int, double>> pieces;
        Date cursor = from;
        while (cursor < to) {
            const auto interval = calendar_.dateInterval(CalendarUnit::hour, cursor);
            const Date next =
                interval ? *calendar_.dateByAdding(CalendarUnit::hour, 1, interval->start) : to;
            const Date pieceEnd = std::min(next, to);
            pieces.emplace_back(calendar_.hour(cursor), pieceEnd - cursor);
            cursor = pieceEnd;
        }
        return pieces;
    }

    std::vector<TimeRange> rangesOf(const Session& s, Date openEnd) const {
        if (!s.activeRanges.empty()) {
            return s.activeRanges;
        }
        if (s.activeSeconds > 0) {
            return {TimeRange(
                s.startedAt, std::min(s.startedAt + s.activeSeconds, s.endedAt.value_or(openEnd)))};
        }
        return {};
    }

    static std::int64_t rounded(double value) {
        return static_cast<std::int64_t>(std::round(value));
    }

    std::vector<HourPattern> hourly(Date date) const {
        const Date dayStart = calendar_.startOfDay(date);
        const Date dayEnd = calendar_.endOfDay(date);
        std::vector<double> seconds(24);
        std::vector<std::int64_t> words(24), starts(24);
        for (const Session& s : sessions_.sessions(DateInterval{dayStart, dayEnd})) {
            const int startHour = calendar_.hour(s.startedAt);
            starts[startHour] += 1;
            std::vector<double> own(24);
            double total = 0;
            for (const TimeRange& r : rangesOf(s, dayEnd)) {
                const Date a = std::max(dayStart, r.start);
                const Date b = std::min(dayEnd, r.end);
                if (a < b) {
                    for (const auto& [hour, piece] : hourPieces(a, b)) {
                        seconds[hour] += piece;
                        own[hour] += piece;
                        total += piece;
                    }
                }
            }
            const std::int64_t net = s.netWordChange.value_or(0);
            if (total > 0) {
                for (int j = 0; j < 24; ++j) {
                    if (own[j] > 0) {
                        words[j] += rounded(own[j] * static_cast<double>(net) / total);
                    }
                }
            } else {
                words[startHour] += net;
            }
        }
        std::vector<HourPattern> result;
        for (int h = 0; h < 24; ++h) {
            result.push_back({h, words[h], seconds[h], starts[h]});
        }
        return result;
    }

    ProductivityPatterns patterns() const {
        const std::vector<Session> all = sessions_.completed();
        std::map<std::int64_t, std::int64_t> hw, hs, ww, ws;
        std::map<std::int64_t, double> hsec, wsec;
        double active = 0;
        std::int64_t words = 0;
        std::set<std::string> days;
        for (const Session& s : all) {
            const int hour = calendar_.hour(s.startedAt);
            const int weekday = calendar_.weekday(s.startedAt);
            const std::int64_t net = s.netWordChange.value_or(0);
            hw[hour] += net;
            hs[hour] += 1;
            ww[weekday] += net;
            ws[weekday] += 1;
            for (const TimeRange& r : s.activeRanges) {
                for (const auto& [pieceHour, piece] : hourPieces(r.start, r.end)) {
                    hsec[pieceHour] += piece;
                    wsec[weekday] += piece;
                }
            }
            active += s.activeSeconds;
            words += net;
            days.insert(calendar_.dayKey(s.startedAt));
        }
        ProductivityPatterns p;
        for (int h = 0; h < 24; ++h) {
            p.byHour.push_back({h, hw[h], hsec[h], hs[h]});
        }
        for (int w = 1; w <= 7; ++w) {
            p.byWeekday.push_back(
                {w, ww[w], wsec[w], ws[w],
                 ws[w] > 0 ? static_cast<double>(ww[w]) / static_cast<double>(ws[w]) : 0});
        }
        for (const HourPattern& h : p.byHour) {
            if (!p.bestHour || h.netWords > p.byHour[*p.bestHour].netWords) {
                p.bestHour = h.hour;
            }
        }
        if (p.byHour[*p.bestHour].netWords <= 0) {
            p.bestHour.reset();
        }
        for (const WeekdayPattern& w : p.byWeekday) {
            if (!p.bestWeekday || w.netWords > p.byWeekday[*p.bestWeekday - 1].netWords) {
                p.bestWeekday = w.weekday;
            }
        }
        if (p.byWeekday[*p.bestWeekday - 1].netWords <= 0) {
            p.bestWeekday.reset();
        }
        const auto n = static_cast<double>(all.size());
        p.averageSessionSeconds = all.empty() ? 0 : active / n;
        p.averageSessionWords = all.empty() ? 0 : static_cast<double>(words) / n;
        p.hasSufficientData = all.size() >= 5 || days.size() >= 3;
        return p;
    }

    std::vector<HourWeekdayCell> matrix(Date from, Date to) const {
        std::vector<std::int64_t> words(168);
        std::vector<double> seconds(168);
        for (const Session& s : sessions_.sessions(DateInterval{from, to})) {
            const int w = std::clamp(calendar_.weekday(s.startedAt), 1, 7);
            const std::int64_t net = s.netWordChange.value_or(0);
            std::vector<double> perHour(24);
            double total = 0;
            for (const TimeRange& r : rangesOf(s, to)) {
                const Date a = std::max(from, r.start);
                const Date b = std::min(to, r.end);
                if (a < b) {
                    for (const auto& [hour, piece] : hourPieces(a, b)) {
                        perHour[hour] += piece;
                        total += piece;
                    }
                }
            }
            for (int h = 0; h < 24; ++h) {
                if (perHour[h] > 0) {
                    seconds[(w - 1) * 24 + h] += perHour[h];
                    words[(w - 1) * 24 + h] +=
                        rounded(perHour[h] * static_cast<double>(net) / total);
                }
            }
            if (total == 0) {
                words[(w - 1) * 24 + calendar_.hour(s.startedAt)] += net;
            }
        }
        std::vector<HourWeekdayCell> result;
        for (int w = 1; w <= 7; ++w) {
            for (int h = 0; h < 24; ++h) {
                result.push_back({w, h, words[(w - 1) * 24 + h], seconds[(w - 1) * 24 + h]});
            }
        }
        return result;
    }

    std::vector<SessionTypeDay> types(Date from, Date to) const {
        std::map<std::tuple<double, std::size_t>, SessionTypeDay> entries;
        for (const Session& s : sessions_.sessions(DateInterval{from, to})) {
            const Date day = calendar_.startOfDay(s.startedAt);
            auto& e = entries[{day.secondsSince1970(), static_cast<std::size_t>(s.sessionType)}];
            e.dayKey = calendar_.dayKey(day);
            e.date = day;
            e.type = s.sessionType;
            e.words += s.netWordChange.value_or(0);
            e.activeSeconds += s.activeSeconds;
        }
        return valuesOf(entries);
    }

    std::vector<ProjectDayWords> projects(Date from, Date to) const {
        std::map<std::tuple<double, bool, std::string>, ProjectDayWords> entries;
        for (const Session& s : sessions_.sessions(DateInterval{from, to})) {
            const Date day = calendar_.startOfDay(s.startedAt);
            auto& e = entries[{day.secondsSince1970(), !s.projectID, s.projectID.value_or("")}];
            e.dayKey = calendar_.dayKey(day);
            e.date = day;
            e.projectID = s.projectID;
            e.words += s.netWordChange.value_or(0);
        }
        return valuesOf(entries);
    }

    std::vector<AddedRemovedPoint> addedRemoved(Date from, Date to) const {
        std::map<double, AddedRemovedPoint> entries;
        for (const Session& s : sessions_.sessions(DateInterval{from, to})) {
            const Date day = calendar_.startOfDay(s.startedAt);
            auto& e = entries[day.secondsSince1970()];
            e.dayKey = calendar_.dayKey(day);
            e.date = day;
            if (s.wordsAdded || s.wordsRemoved) {
                e.added += s.wordsAdded.value_or(0);
                e.removed += s.wordsRemoved.value_or(0);
            } else if (s.netWordChange) {
                (*s.netWordChange >= 0 ? e.added : e.removed) += std::abs(*s.netWordChange);
            }
        }
        return valuesOf(entries);
    }

    std::vector<WeekdayMomentum> momentum(Date reference) const {
        const Date thisStart = calendar_.startOfWeek(reference);
        const Date lastStart = calendar_.addingDays(-7, thisStart);
        std::vector<WeekdayMomentum> result;
        for (int i = 0; i < 7; ++i) {
            const auto words = [&](Date start) {
                const auto found =
                    aggregates_.find(calendar_.dayKey(calendar_.addingDays(i, start)));
                return found ? found->netWords : 0;
            };
            result.push_back({i, words(thisStart), words(lastStart)});
        }
        return result;
    }

    std::optional<double> pace(const Session& s) const {
        if (!s.documentID || s.activeSeconds <= 0) {
            return std::nullopt;
        }
        const Date windowEnd = s.endedAt.value_or(now_);
        std::vector<std::int64_t> c;
        for (const WordCountSnapshot& w : documentSamples(*s.documentID)) {
            if (w.timestamp >= s.startedAt && w.timestamp <= windowEnd && w.characterCount) {
                c.push_back(*w.characterCount);
            }
        }
        if (c.size() < 2) {
            return std::nullopt;
        }
        std::int64_t typed = 0;
        for (std::size_t i = 1; i < c.size(); ++i) {
            typed += std::max<std::int64_t>(0, c[i] - c[i - 1]);
        }
        if (typed < 1) {
            return std::nullopt;
        }
        return (static_cast<double>(typed) / 5.0) / (s.activeSeconds / 60.0);
    }

    std::vector<SessionPoint> points(const SessionFilter& filter) const {
        std::vector<SessionPoint> result;
        for (const Session& s : sessions_.sessions(filter)) {
            result.push_back({s.id, s.startedAt, s.activeSeconds / 60, s.netWordChange.value_or(0),
                              pace(s), s.sessionType, s.applicationID, s.projectID});
        }
        return result;
    }

    std::vector<PacePoint> paceHistory(Date from, Date to) const {
        std::vector<PacePoint> result;
        for (const Session& s : sessions_.sessions(DateInterval{from, to})) {
            if (const auto p = pace(s); p && *p > 0) {
                result.push_back({s.startedAt, *p});
            }
        }
        std::stable_sort(result.begin(), result.end(),
                         [](const auto& a, const auto& b) { return a.date < b.date; });
        return result;
    }

    std::vector<MonthlyYearCell> months() const {
        std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> cells;
        for (const DailyAggregate& a : aggregates_.all()) {
            const auto c = calendar_.dateComponents(a.date);
            cells[{c->year, c->month}] += a.netWords;
        }
        std::vector<MonthlyYearCell> result;
        for (const auto& [key, words] : cells) {
            result.push_back({key.first, key.second, words});
        }
        return result;
    }

    std::vector<YearTypeWords> career() const {
        std::map<std::string, ProjectType> typeOf;
        for (const Project& p : projects_.all(true)) {
            typeOf[p.id] = p.type;
        }
        std::map<std::pair<std::string, ProjectType>, std::int64_t> cells;
        for (const Session& s : sessions_.completed()) {
            ProjectType type = ProjectType::other;
            if (s.projectID && typeOf.contains(*s.projectID)) {
                type = typeOf[*s.projectID];
            }
            cells[{calendar_.yearKey(s.startedAt), type}] += s.netWordChange.value_or(0);
        }
        std::vector<YearTypeWords> result;
        for (const auto& [key, words] : cells) {
            result.push_back({key.first, key.second, words});
        }
        return result;
    }

    std::vector<DocumentWordSeries> documents(const std::string& projectID) const {
        std::map<std::string, std::string> names;
        for (const Document& d : documents_.documentsForProject(projectID)) {
            names[d.id] = d.displayName;
        }
        std::map<std::string, DocumentWordSeries> lines;
        for (const WordCountSnapshot& w : snapshots_.snapshotsForProject(projectID)) {
            auto& line = lines[*w.documentID];
            line.documentID = *w.documentID;
            line.displayName =
                names.contains(line.documentID) ? names[line.documentID] : "Document";
            line.points.push_back({w.timestamp, w.wordCount});
        }
        std::vector<DocumentWordSeries> result;
        for (auto& [id, line] : lines) {
            result.push_back(std::move(line));
        }
        // Precomposed names only in this history, so bytes order them.
        std::stable_sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
            return a.displayName < b.displayName;
        });
        return result;
    }

  private:
    // Read once per document: the reference asks for them for every session.
    const std::vector<WordCountSnapshot>& documentSamples(const std::string& documentID) const {
        auto found = documentSamples_.find(documentID);
        if (found == documentSamples_.end()) {
            found =
                documentSamples_.emplace(documentID, snapshots_.snapshotsForDocument(documentID))
                    .first;
        }
        return found->second;
    }

    std::shared_ptr<Database> database_;
    SessionRepository sessions_;
    WordCountSnapshotRepository snapshots_;
    ProjectRepository projects_;
    DocumentRepository documents_;
    DailyAggregateRepository aggregates_;
    CalendarContext calendar_;
    Date now_;
    mutable std::map<std::string, std::vector<WordCountSnapshot>> documentSamples_;
};

struct Zone {
    const char* id;
    int firstWeekday;
};

class ChartSeriesReferenceTest : public ::testing::TestWithParam<Zone> {};

TEST_P(ChartSeriesReferenceTest, EverySeriesEqualsItsPlainRules) {
    const std::shared_ptr<Database> database = seededHistory();
    const CalendarContext calendar = calendarIn(GetParam().id, GetParam().firstWeekday);
    const Date now = utc(2024, 6, 9, 2);
    auto clock = std::make_shared<MutableDateProvider>(now);
    StatisticsService service(database, clock, calendar, UserSettings::defaultSettings());
    const SeriesReference reference(database, calendar, now);

    for (const Date day :
         {utc(2024, 3, 10, 12), utc(2024, 11, 3, 12), utc(2024, 6, 8, 12), utc(2023, 12, 31, 20)}) {
        SCOPED_TRACE(day.secondsSince1970());
        EXPECT_EQ(service.hourlyStatistics(day), reference.hourly(day));
    }
    EXPECT_EQ(service.productivityPatterns(), reference.patterns());
    for (const auto& [from, to] : {std::pair{utc(2024, 2, 20, 7, 13), utc(2024, 4, 2, 3)},
                                   std::pair{utc(2023, 10, 1), utc(2025, 1, 1)},
                                   std::pair{utc(2024, 11, 1), utc(2024, 11, 9)}}) {
        SCOPED_TRACE(from.secondsSince1970());
        EXPECT_EQ(service.hourWeekdayMatrix(from, to), reference.matrix(from, to));
        EXPECT_EQ(service.sessionTypeBreakdown(from, to), reference.types(from, to));
        EXPECT_EQ(service.dailyWordsByProject(from, to), reference.projects(from, to));
        EXPECT_EQ(service.addedRemovedSeries(from, to), reference.addedRemoved(from, to));
        EXPECT_EQ(service.paceHistory(from, to), reference.paceHistory(from, to));
        const StatisticsService::PaceSeries series = service.paceSeries(from, to);
        EXPECT_EQ(series.pace, reference.paceHistory(from, to));
        EXPECT_EQ(series.addedRemoved, reference.addedRemoved(from, to));
        const SessionFilter filter{.startDate = from, .endDate = to};
        EXPECT_EQ(service.sessionPoints(filter), reference.points(filter));
    }
    const auto points = service.sessionPoints(SessionFilter{.projectID = "p1"});
    EXPECT_EQ(points, reference.points(SessionFilter{.projectID = "p1"}));
    // The history exercises the paces: most sessions of a document have one.
    EXPECT_GT(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.pace; }),
              100);
    for (const Session& session : SessionRepository(database).sessionsForProject("p2")) {
        EXPECT_EQ(service.typingPace(session), reference.pace(session)) << session.id;
    }
    for (const Date reference_ : {utc(2024, 3, 13, 12), utc(2024, 11, 6, 4)}) {
        EXPECT_EQ(service.weekdayMomentum(reference_), reference.momentum(reference_));
    }
    EXPECT_EQ(service.monthlyYearMatrix(), reference.months());
    EXPECT_EQ(service.careerOutputByYearType(), reference.career());
    for (const char* project : {"p1", "p2"}) {
        SCOPED_TRACE(project);
        EXPECT_EQ(service.documentWordCountSeries(project), reference.documents(project));
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, ChartSeriesReferenceTest,
                         ::testing::Values(Zone{"America/New_York", 1}, Zone{"America/New_York", 2},
                                           Zone{"Asia/Kolkata", 1}));

// The hour and weekday figures read only a few columns of each session; odd stored values in
// them fall back exactly as they do in a whole session's row.
TEST(ChartSeriesOddRows, HourFiguresReadOddValuesAsWholeRowsDo) {
    const std::shared_ptr<Database> database = makeMigratedDatabase();
    const CalendarContext calendar = calendarIn("Europe/Berlin");
    SessionRepository sessions(database);
    const char* const updates[] = {
        "UPDATE sessions SET active_ranges = 'not json' WHERE id = 's0';",
        "UPDATE sessions SET active_ranges = '[{\"start\": \"x\"}]' WHERE id = 's1';",
        "UPDATE sessions SET active_ranges = '{}', active_seconds = 'many' WHERE id = 's2';",
        "UPDATE sessions SET net_word_change = 'lots', active_ranges = X'00' WHERE id = 's3';",
        "UPDATE sessions SET net_word_change = 12.75, active_ranges = '[]' WHERE id = 's4';",
        "UPDATE sessions SET ended_at = 'late', active_ranges = 7 WHERE id = 's5';",
        "UPDATE sessions SET active_seconds = -5, net_word_change = NULL, active_ranges = '[]' "
        "WHERE id = 's6';",
    };
    for (int i = 0; i < 9; ++i) {
        const Date start = utc(2024, 3, 29 + i % 4, 20 + i % 3, 7 * i);
        sessions.insert(Session{.id = "s" + std::to_string(i),
                                .startedAt = start,
                                .endedAt = start + 5'000,
                                .activeSeconds = 4'000,
                                .netWordChange = 100 + 37 * i,
                                .activeRanges = {TimeRange(start + 60, start + 4'060)},
                                .focusRanges = {}});
    }
    for (const char* update : updates) {
        database->execute(update);
    }
    const Date now = utc(2024, 4, 3);
    StatisticsService service(database, std::make_shared<MutableDateProvider>(now), calendar,
                              UserSettings::defaultSettings());
    const SeriesReference reference(database, calendar, now);
    for (const Date day : {utc(2024, 3, 30, 12), utc(2024, 3, 31, 12), utc(2024, 4, 1, 12)}) {
        EXPECT_EQ(service.hourlyStatistics(day), reference.hourly(day));
    }
    EXPECT_EQ(service.productivityPatterns(), reference.patterns());
    EXPECT_EQ(service.hourWeekdayMatrix(utc(2024, 3, 1), now),
              reference.matrix(utc(2024, 3, 1), now));
}

// Statement counts of every new read are fixed whatever the history's length, and no read
// walks the whole sample table.
TEST(ChartSeriesCost, StatementsDoNotGrowAndSamplesAreReadByIndex) {
    const std::shared_ptr<Database> database = seededHistory();
    using Operation = std::function<void(StatisticsService&)>;
    const std::map<std::string, std::pair<Operation, std::size_t>> operations{
        {"project", {[](StatisticsService& s) { s.projectStatistics("p1"); }, 2}},
        {"hourly", {[](StatisticsService& s) { s.hourlyStatistics(utc(2024, 6, 8, 12)); }, 1}},
        {"patterns", {[](StatisticsService& s) { s.productivityPatterns(); }, 1}},
        {"points", {[](StatisticsService& s) { s.sessionPoints(SessionFilter{}); }, 2}},
        {"pace",
         {[](StatisticsService& s) { s.paceHistory(utc(2023, 1, 1), utc(2026, 1, 1)); }, 2}},
        {"pace series",
         {[](StatisticsService& s) { s.paceSeries(utc(2023, 1, 1), utc(2026, 1, 1)); }, 2}},
        {"typing",
         {[](StatisticsService& s) {
              for (const Session& session : SessionRepository(seededHistory()).all()) {
                  if (session.documentID && session.activeSeconds > 0) {
                      s.typingPace(session);
                      return;
                  }
              }
          },
          1}},
        {"matrix",
         {[](StatisticsService& s) { s.hourWeekdayMatrix(utc(2023, 1, 1), utc(2026, 1, 1)); }, 1}},
        {"types",
         {[](StatisticsService& s) { s.sessionTypeBreakdown(utc(2023, 1, 1), utc(2026, 1, 1)); },
          1}},
        {"momentum", {[](StatisticsService& s) { s.weekdayMomentum(utc(2024, 6, 5)); }, 1}},
        {"months", {[](StatisticsService& s) { s.monthlyYearMatrix(); }, 1}},
        {"career", {[](StatisticsService& s) { s.careerOutputByYearType(); }, 1}},
        {"cumulative", {[](StatisticsService& s) { s.cumulativeProjectSeries("p1"); }, 2}},
        {"documents", {[](StatisticsService& s) { s.documentWordCountSeries("p1"); }, 2}},
        {"deadline", {[](StatisticsService& s) { s.deadlinePaceSeries("p1"); }, 1}},
    };
    for (const auto& [name, entry] : operations) {
        SCOPED_TRACE(name);
        auto recording = std::make_shared<fakes::RecordingDatabase>(database);
        auto clock = std::make_shared<MutableDateProvider>(utc(2025, 1, 1));
        StatisticsService service(recording, clock, calendarIn("America/New_York"),
                                  UserSettings::defaultSettings());
        entry.first(service);
        EXPECT_EQ(recording->statements().size(), entry.second);
        for (const auto& statement : recording->statements()) {
            if (statement.sql.find("word_count_snapshots") == std::string::npos) {
                continue;
            }
            for (const std::string& detail : queryPlan(*database, statement)) {
                EXPECT_EQ(detail.find("SCAN word_count_snapshots"), std::string::npos) << detail;
                EXPECT_EQ(detail.find("SCAN w"), std::string::npos) << detail;
            }
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
