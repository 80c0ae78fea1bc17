#include "bench/BenchHistory.h"

#include <unicode/timezone.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/DateProviding.h"
#include "model/Document.h"
#include "model/Goal.h"
#include "model/NumberText.h"
#include "model/Project.h"
#include "model/Session.h"
#include "model/UserSettings.h"
#include "model/WordCountSnapshot.h"
#include "model/WritingApplication.h"
#include "statistics/StatisticsService.h"
#include "store/ActivityEventRepository.h"
#include "store/DocumentRepository.h"
#include "store/GoalRepository.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"

#ifndef LEXMOOR_BENCH_HISTORY_DIR
#error "LEXMOOR_BENCH_HISTORY_DIR names the build tree's cache of generated histories"
#endif

namespace lexmoor::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kProjects = 6;
constexpr int kDocumentsPerProject = 5;
constexpr int kDocuments = kProjects * kDocumentsPerProject;
// Seconds between the word-count samples and the input events of an active stretch.
constexpr double kSampleSpacing = 45;
constexpr double kInputEventSpacing = 60;
constexpr std::uint64_t kSeed = 0x51A7'E5C0'FFEE'2026ULL;

bool tinyHistories = false;

int dayCount(HistorySize size) {
    switch (size) {
        case HistorySize::tiny:
            return 14;
        case HistorySize::oneYear:
            return 365;
        case HistorySize::fiveYears:
            return 1'826;
        case HistorySize::tenYears:
            return 3'652;
    }
    return 14;
}

HistorySize effective(HistorySize size) {
    return tinyHistories ? HistorySize::tiny : size;
}

// SplitMix64: the same stream on every machine and library, unlike the standard
// distributions.
class Stream {
  public:
    explicit Stream(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E37'79B9'7F4A'7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
        return z ^ (z >> 31);
    }
    // 0 ..< bound.
    std::int64_t below(std::int64_t bound) {
        return static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(bound));
    }
    bool chance(int percent) { return below(100) < percent; }

    // A version-4 UUID in the store's upper-case form, from the stream.
    std::string uuid() {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        std::array<std::uint64_t, 2> bits{next(), next()};
        bits[0] = (bits[0] & ~0xF000ULL) | 0x4000ULL;
        bits[1] = (bits[1] & ~(0xCULL << 60)) | (0x8ULL << 60);
        std::string text;
        text.reserve(36);
        for (int nibble = 0; nibble < 32; ++nibble) {
            if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20) {
                text += '-';
            }
            const std::uint64_t word = bits[static_cast<std::size_t>(nibble / 16)];
            const int shift = 60 - 4 * (nibble % 16);
            text += kDigits[(word >> shift) & 0xF];
        }
        return text;
    }

  private:
    std::uint64_t state_;
};

struct Fixtures {
    std::vector<std::string> applicationIDs;
    std::vector<std::string> projectIDs;
    std::vector<std::string> documentIDs;
    std::array<std::int64_t, kDocuments> wordCounts{};
};

Fixtures writeFixtures(const std::shared_ptr<Database>& database, Stream& stream, Date created) {
    Fixtures fixtures;
    const WritingApplicationRepository applications(database);
    const std::array<std::pair<const char*, AdapterType>, 2> apps{
        std::pair{"com.microsoft.Word", AdapterType::word},
        std::pair{"com.literatureandlatte.scrivener3", AdapterType::scrivener}};
    for (const auto& [bundle, type] : apps) {
        fixtures.applicationIDs.push_back(stream.uuid());
        applications.insert(WritingApplication{.id = fixtures.applicationIDs.back(),
                                               .bundleIdentifier = bundle,
                                               .displayName = bundle,
                                               .adapterType = type,
                                               .enabled = true,
                                               .automaticTrackingEnabled = true,
                                               .createdAt = created,
                                               .updatedAt = created});
    }
    const ProjectRepository projects(database);
    const DocumentRepository documents(database);
    const std::array statuses{ProjectStatus::drafting, ProjectStatus::revising,
                              ProjectStatus::editing,  ProjectStatus::complete,
                              ProjectStatus::drafting, ProjectStatus::planning};
    for (int p = 0; p < kProjects; ++p) {
        fixtures.projectIDs.push_back(stream.uuid());
        projects.insert(Project{.id = fixtures.projectIDs.back(),
                                .title = "Project " + text::fromInteger(p + 1),
                                .type = p % 2 == 0 ? ProjectType::novel : ProjectType::nonfiction,
                                .status = statuses[static_cast<std::size_t>(p)],
                                .targetWordCount = 90'000,
                                .createdAt = created,
                                .startedAt = created});
        for (int d = 0; d < kDocumentsPerProject; ++d) {
            fixtures.documentIDs.push_back(stream.uuid());
            const std::string name = "Chapter " + text::fromInteger(d + 1);
            documents.insert(Document{
                .id = fixtures.documentIDs.back(),
                .projectID = fixtures.projectIDs.back(),
                .applicationID = fixtures.applicationIDs[static_cast<std::size_t>(p % 2)],
                .displayName = name,
                .filePath = "/home/writer/Project " + text::fromInteger(p + 1) + "/" + name,
                .createdAt = created,
                .lastSeenAt = created});
        }
    }
    const GoalRepository goals(database);
    goals.insert(Goal{.id = stream.uuid(),
                      .period = GoalPeriod::daily,
                      .metric = GoalMetric::words,
                      .target = 1'000,
                      .startDate = created,
                      .enabled = true,
                      .createdAt = created});
    goals.insert(Goal{.id = stream.uuid(),
                      .period = GoalPeriod::weekly,
                      .metric = GoalMetric::activeMinutes,
                      .target = 600,
                      .startDate = created,
                      .enabled = true,
                      .createdAt = created});
    for (const std::string& projectID : fixtures.projectIDs) {
        goals.insert(Goal{.id = stream.uuid(),
                          .projectID = projectID,
                          .period = GoalPeriod::project,
                          .metric = GoalMetric::words,
                          .target = 90'000,
                          .startDate = created,
                          .enabled = true,
                          .createdAt = created});
    }
    // The defaults carry fresh identifiers and the save stamps the wall clock: both are fixed
    // here so that every generation writes the same file.
    UserSettings settings = UserSettings::defaultSettings();
    for (WritingSchedule& entry : settings.writingSchedule) {
        entry.id = stream.uuid();
    }
    SettingsRepository(database).save(settings);
    database->execute("UPDATE user_settings SET updated_at = ?;", {SQLValue::date(created)});
    return fixtures;
}

// One session of the day, with its samples and events, as the engine would have stored them.
void writeSession(const std::shared_ptr<Database>& database, Stream& stream, Fixtures& fixtures,
                  Date start, double minutes) {
    const auto document = static_cast<std::size_t>(stream.below(kDocuments));
    const std::size_t project = document / kDocumentsPerProject;
    const std::string& applicationID = fixtures.applicationIDs[project % 2];
    const std::int64_t removed = stream.below(250);
    std::int64_t net = stream.below(1'800) - 150;
    std::int64_t& count = fixtures.wordCounts[document];
    net = std::max(net, -count);
    const std::int64_t startCount = count;
    count += net;

    Session session{.id = stream.uuid(),
                    .projectID = fixtures.projectIDs[project],
                    .documentID = fixtures.documentIDs[document],
                    .applicationID = applicationID,
                    .startedAt = start,
                    .endedAt = start + minutes * 60,
                    .startingWordCount = startCount,
                    .endingWordCount = count,
                    .wordsAdded = net + std::max(removed, -net),
                    .wordsRemoved = std::max(removed, -net),
                    .netWordChange = net,
                    .activeRanges = {},
                    .focusRanges = {}};
    constexpr std::array types{SessionType::drafting, SessionType::editing, SessionType::revising};
    session.sessionType = types[static_cast<std::size_t>(stream.below(3))];
    session.focusRanges.emplace_back(start, *session.endedAt);
    session.focusSeconds = minutes * 60;

    // Two to five stretches of input, each followed by a pause.
    const auto stretches = static_cast<int>(2 + stream.below(4));
    const double slice = minutes * 60 / stretches;
    for (int i = 0; i < stretches; ++i) {
        const Date from = start + slice * i;
        const double active = slice * static_cast<double>(70 + stream.below(26)) / 100.0;
        session.activeRanges.emplace_back(from, from + active);
        session.activeSeconds += active;
    }

    std::vector<ActivityEvent> events;
    const auto event = [&](ActivityEventType type, Date at) {
        events.push_back(ActivityEvent{.id = stream.uuid(),
                                       .timestamp = at,
                                       .applicationID = applicationID,
                                       .eventType = type,
                                       .sessionID = session.id,
                                       .metadata = {}});
    };
    event(ActivityEventType::applicationFocused, start);
    event(ActivityEventType::sessionStarted, start);
    const WordCountSnapshotRepository snapshots(database);
    double activeSoFar = 0;
    for (std::size_t i = 0; i < session.activeRanges.size(); ++i) {
        const TimeRange& range = session.activeRanges[i];
        if (i > 0) {
            event(ActivityEventType::sessionResumed, range.start);
        }
        for (double at = kInputEventSpacing / 2; at < range.duration(); at += kInputEventSpacing) {
            event(ActivityEventType::keyboardActivity, range.start + at);
        }
        for (double at = kSampleSpacing; at <= range.duration(); at += kSampleSpacing) {
            const double progress = (activeSoFar + at) / session.activeSeconds;
            const auto words =
                startCount + static_cast<std::int64_t>(static_cast<double>(net) * progress);
            snapshots.insert(WordCountSnapshot{
                .id = stream.uuid(),
                .timestamp = range.start + at,
                .documentID = session.documentID,
                .projectID = session.projectID,
                .wordCount = words,
                .characterCount = words * 6,
                .source = project % 2 == 0 ? "word" : "scrivener",
            });
            event(ActivityEventType::wordCountSampled, range.start + at);
        }
        activeSoFar += range.duration();
        if (i + 1 < session.activeRanges.size()) {
            event(ActivityEventType::sessionPaused, range.end);
        }
    }
    event(ActivityEventType::sessionEnded, *session.endedAt);
    event(ActivityEventType::applicationUnfocused, *session.endedAt);

    SessionRepository(database).insert(session);
    ActivityEventRepository(database).insertBatch(events);
}

void generate(HistorySize size, const std::string& path) {
    auto database = std::make_shared<SQLiteDatabase>(path);
    // A half-written file is thrown away, never measured: no need to sync, and a large cache
    // keeps the random primary keys of a million rows from thrashing.
    database->execute("PRAGMA synchronous = OFF;");
    database->execute("PRAGMA cache_size = -262144;");
    Migrator(*database, Migrations::all()).migrate();
    const CalendarContext calendar = historyCalendar();
    const Date now = historyNow();
    const Date lastDay = calendar.startOfDay(now);
    const int days = dayCount(size);
    const Date firstDay = calendar.startOfDay(
        calendar.dateByAdding(CalendarUnit::day, 1 - days, lastDay).value_or(lastDay));

    Stream stream(kSeed);
    Fixtures fixtures =
        database->transaction([&] { return writeFixtures(database, stream, firstDay); });
    for (std::size_t d = 0; d < fixtures.wordCounts.size(); ++d) {
        fixtures.wordCounts[d] = 2'000 + static_cast<std::int64_t>(d) * 150;
    }

    constexpr int kDaysPerTransaction = 30;
    const std::vector<Date> allDays = calendar.days(firstDay, lastDay);
    for (std::size_t first = 0; first < allDays.size(); first += kDaysPerTransaction) {
        database->transaction([&] {
            const std::size_t end = std::min(allDays.size(), first + kDaysPerTransaction);
            for (std::size_t d = first; d < end; ++d) {
                const Date day = allDays[d];
                const bool today = d + 1 == allDays.size();
                // Some days off; today always has writing, finished before now.
                if (!today && stream.chance(15)) {
                    continue;
                }
                const std::int64_t sessions = today ? 2 : 1 + stream.below(4);
                // Minutes after the day's start; the last session of a late day runs on
                // past midnight.
                double cursor = 6 * 60 + static_cast<double>(stream.below(180));
                for (std::int64_t s = 0; s < sessions && cursor < 23 * 60 + 45; ++s) {
                    const double minutes = static_cast<double>(15 + stream.below(106));
                    if (today && day + (cursor + minutes) * 60 > now) {
                        break;
                    }
                    writeSession(database, stream, fixtures, day + cursor * 60, minutes);
                    cursor += minutes + static_cast<double>(30 + stream.below(240));
                }
            }
        });
    }

    database->transaction([&] {
        const ProjectRepository projects(database);
        for (int p = 0; p < kProjects; ++p) {
            std::int64_t words = 0;
            for (int d = 0; d < kDocumentsPerProject; ++d) {
                words +=
                    fixtures.wordCounts[static_cast<std::size_t>(p * kDocumentsPerProject + d)];
            }
            projects.updateCurrentWordCount(fixtures.projectIDs[static_cast<std::size_t>(p)],
                                            words);
        }
    });
    StatisticsService(database, std::make_shared<MutableDateProvider>(now), calendar,
                      UserSettings::defaultSettings())
        .rebuildDailyAggregates();
    // Everything into the main file, so the cached history is one self-contained file.
    database->execute("PRAGMA wal_checkpoint(TRUNCATE);");
    database->close();
}

void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        fs::remove(path + suffix, ignored);
    }
}

std::string cachePath(std::string_view kind, HistorySize size) {
    fs::create_directories(LEXMOOR_BENCH_HISTORY_DIR);
    return (fs::path(LEXMOOR_BENCH_HISTORY_DIR) /
            (std::string(kind) + "-" + std::string(historyLabel(size)) + "-v" +
             text::fromInteger(kHistoryGeneratorVersion) + ".sqlite"))
        .string();
}

// The per-process caches; benchmarks run on one thread, the lock only keeps that honest.
std::mutex cacheLock;
std::map<HistorySize, std::string> paths;
std::map<HistorySize, std::shared_ptr<SQLiteDatabase>> connections;
std::map<HistorySize, std::shared_ptr<SQLiteDatabase>> scratchConnections;

}  // namespace

std::string_view historyLabel(HistorySize size) {
    switch (size) {
        case HistorySize::tiny:
            return "tiny";
        case HistorySize::oneYear:
            return "1y";
        case HistorySize::fiveYears:
            return "5y";
        case HistorySize::tenYears:
            return "10y";
    }
    return "tiny";
}

CalendarContext historyCalendar() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone("Europe/Berlin"));
    return CalendarContext(*zone, 1);
}

Date historyNow() {
    // 2026-06-15 20:30 in Berlin (18:30 UTC).
    using namespace std::chrono;
    const sys_days day{year{2026} / June / 15};
    return Date(static_cast<double>(day.time_since_epoch().count()) * 86'400.0 + 18.5 * 3'600.0);
}

void useTinyHistories(bool tiny) {
    tinyHistories = tiny;
}

const std::string& historyPath(HistorySize requested) {
    const HistorySize size = effective(requested);
    std::lock_guard guard(cacheLock);
    if (const auto found = paths.find(size); found != paths.end()) {
        return found->second;
    }
    const std::string path = cachePath("history", size);
    if (!fs::exists(path)) {
        std::cerr << "Generating the " << historyLabel(size) << " history (cached in "
                  << LEXMOOR_BENCH_HISTORY_DIR << ") ..." << std::endl;
        const auto began = std::chrono::steady_clock::now();
        const std::string partial = path + ".partial";
        removeDatabaseFiles(partial);
        generate(size, partial);
        removeDatabaseFiles(partial + "-wal");
        fs::rename(partial, path);
        SQLiteDatabase generated(path);
        const HistoryCounts counts = countRows(generated);
        generated.close();
        std::cerr
            << "  " << counts.sessions << " sessions, " << counts.snapshots << " samples, "
            << counts.events << " events, " << counts.aggregates << " days; done in "
            << text::fromDouble(
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                   1)
            << " s" << std::endl;
    }
    return paths.emplace(size, path).first->second;
}

std::shared_ptr<SQLiteDatabase> openHistory(HistorySize requested) {
    const HistorySize size = effective(requested);
    const std::string& path = historyPath(size);
    std::lock_guard guard(cacheLock);
    auto& connection = connections[size];
    if (!connection) {
        connection = std::make_shared<SQLiteDatabase>(path);
    }
    return connection;
}

std::shared_ptr<SQLiteDatabase> openScratchCopy(HistorySize requested) {
    const HistorySize size = effective(requested);
    const std::string& path = historyPath(size);
    std::lock_guard guard(cacheLock);
    auto& connection = scratchConnections[size];
    if (!connection) {
        const std::string scratch = cachePath("scratch", size);
        removeDatabaseFiles(scratch);
        fs::copy_file(path, scratch, fs::copy_options::overwrite_existing);
        connection = std::make_shared<SQLiteDatabase>(scratch);
    }
    return connection;
}

fs::path scratchFolder(std::string_view name) {
    const fs::path folder = fs::path(LEXMOOR_BENCH_HISTORY_DIR) / "scratch" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

HistoryCounts countRows(SQLiteDatabase& database) {
    const auto count = [&](std::string_view sql) {
        return database.scalar(sql).value_or(SQLValue()).int64Value().value_or(0);
    };
    return {.sessions = count("SELECT COUNT(*) FROM sessions;"),
            .snapshots = count("SELECT COUNT(*) FROM word_count_snapshots;"),
            .events = count("SELECT COUNT(*) FROM activity_events;"),
            .aggregates = count("SELECT COUNT(*) FROM daily_aggregates;")};
}

Date busiestDay(SQLiteDatabase& database) {
    const auto row = database.queryOne(
        "SELECT date FROM daily_aggregates ORDER BY session_count DESC, date ASC LIMIT 1;");
    return row ? row->date("date").value_or(historyNow()) : historyNow();
}

}  // namespace lexmoor::bench
