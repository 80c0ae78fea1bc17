#include "app/support/ScreenFixture.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/AppStateHarness.h"
#include "app/support/ZoneAndLocale.h"
#include "fakes/ScriptedExecutor.h"
#include "model/NumberText.h"
#include "service-client/AccountService.h"
#include "services/GoalService.h"
#include "services/ProjectAssociationService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "tracking/adapters/WordAdapter.h"

namespace lexmoor::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kToken = "screen-token";

Date localIn(const std::string& zone, int year, int month, int day, int hour, int minute) {
    const QDateTime time(QDate(year, month, day), QTime(hour, minute),
                         QTimeZone(QByteArray::fromStdString(zone)));
    return Date(static_cast<double>(time.toSecsSinceEpoch()));
}

// One application state over a harness, with what the screens need beyond the state tests:
// Word installed and running, its document scripted, the writer at the keyboard, and the
// frontmost application under the test's hand.
struct StateRig {
    explicit StateRig(const fs::path* copyFrom) {
        if (copyFrom != nullptr) {
            fs::copy(*copyFrom, harness.home.path(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
        harness.secrets->set(kToken, AccountService::kTokenKey);
        harness.locator.backend().install(
            kWord, {"/usr/share/applications/word.desktop", "Microsoft Word"});
        harness.locator.backend().setRunning(kWord, true);
        idle->seconds = 0;
    }

    app::AppState& start() {
        app::AppState::Environment environment = harness.makeEnvironment();
        environment.registry = std::make_shared<AdapterRegistry>(script);
        environment.container.makeFrontmostMonitor = [this] { return frontmost; };
        environment.makeIdleProvider = [this] { return idle; };
        harness.state = std::make_unique<app::AppState>(std::move(environment));
        harness.state->start();
        harness.settle();
        return *harness.state;
    }

    // What Word reports as its document: name, path, words and characters.
    void showInWord(std::int64_t words, std::int64_t characters) {
        script->answers[std::string(WordAdapter::activeDocumentScript)] =
            std::optional<std::string>("Chapter Three|||/home/writer/Alpha/Chapter Three.docx|||" +
                                       text::fromInteger(words) + "|||" +
                                       text::fromInteger(characters) + "|||12");
    }
    void bringToFront(const std::optional<std::string>& bundleIdentifier) {
        bringToFront(FrontmostApplicationInfo{
            .bundleIdentifier = bundleIdentifier,
            .localizedName = bundleIdentifier.value_or("Unknown"),
            .processIdentifier = 4242,
        });
    }
    void bringToFront(const FrontmostApplicationInfo& window) {
        frontmost->bringToFront(window);
        harness.settle();
    }

    AppStateHarness harness;
    std::shared_ptr<fakes::ScriptedExecutor> script = std::make_shared<fakes::ScriptedExecutor>();
    std::shared_ptr<fakes::FakeFrontmostApplicationMonitor> frontmost =
        std::make_shared<fakes::FakeFrontmostApplicationMonitor>();
    std::shared_ptr<fakes::FakeSystemIdleProvider> idle =
        std::make_shared<fakes::FakeSystemIdleProvider>();
};

// A generated home folder and the identifiers of what it holds.
struct Template {
    fs::path home;
    ScreenGround ground;
    std::unique_ptr<TemporaryFolder> owner;  // when the template lives only in this process
};

void generate(StateRig& rig, const std::string& zone, ScreenGround& ground);

// Generates the ground into `home` (an empty folder) and gives its identifiers.
ScreenGround generateInto(const std::string& zone, const fs::path& home) {
    ScreenGround ground;
    StateRig rig(nullptr);
    generate(rig, zone, ground);
    rig.harness.state->shutdown();
    rig.harness.state.reset();
    rig.harness.main->runAll();
    fs::copy(rig.harness.home.path(), home, fs::copy_options::recursive);
    return ground;
}

// Every field of the ground, by name, for the cache file. A field added to ScreenGround must be
// added here too (the size check below fails until it is).
template <class Visit>
void eachField(ScreenGround& ground, Visit&& visit) {
    visit("alpha", ground.alpha);
    visit("beta", ground.beta);
    visit("gamma", ground.gamma);
    visit("goalsByPeriod", ground.goalsByPeriod);
    visit("orphanedGoal", ground.orphanedGoal);
    visit("disabledGoal", ground.disabledGoal);
    visit("milestoneWords", ground.milestoneWords);
    visit("milestoneFraction", ground.milestoneFraction);
    visit("rules", ground.rules);
    visit("springForwardSession", ground.springForwardSession);
    visit("fallBackSession", ground.fallBackSession);
    visit("acrossMidnightSession", ground.acrossMidnightSession);
    visit("zeroNetSession", ground.zeroNetSession);
    visit("negativeSession", ground.negativeSession);
    visit("zeroActiveSession", ground.zeroActiveSession);
    visit("timeOnlySessions", ground.timeOnlySessions);
    visit("characterSession", ground.characterSession);
    visit("openSession", ground.openSession);
    visit("firstDay", ground.firstDay);
    visit("lastDay", ground.lastDay);
}
static_assert(sizeof(ScreenGround) == 15 * sizeof(std::string) +
                                          3 * sizeof(std::vector<std::string>) + 2 * sizeof(Date),
              "a ScreenGround field is missing from eachField()");

// One line per field: its name, then its values, tab-separated.
struct GroundWriter {
    std::string text;
    void operator()(const char* name, const std::string& value) {
        text += std::string(name) + "\t" + value + "\n";
    }
    void operator()(const char* name, const std::vector<std::string>& values) {
        text += name;
        for (const std::string& value : values) {
            text += "\t" + value;
        }
        text += "\n";
    }
    void operator()(const char* name, const Date& value) {
        (*this)(name, text::fromDouble(value.secondsSince1970()));
    }
};

struct GroundReader {
    std::map<std::string, std::vector<std::string>> lines;
    bool complete = true;

    explicit GroundReader(const std::string& text) {
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::vector<std::string> fields;
            std::size_t field = start;
            for (;;) {
                const std::size_t tab = text.find('\t', field);
                if (tab == std::string::npos || tab >= end) {
                    fields.push_back(text.substr(field, end - field));
                    break;
                }
                fields.push_back(text.substr(field, tab - field));
                field = tab + 1;
            }
            const std::string name = fields.front();
            fields.erase(fields.begin());
            lines[name] = std::move(fields);
            start = end + 1;
        }
    }
    const std::vector<std::string>* find(const char* name) {
        const auto found = lines.find(name);
        complete = complete && found != lines.end();
        return found == lines.end() ? nullptr : &found->second;
    }
    void operator()(const char* name, std::string& value) {
        if (const auto* values = find(name)) {
            value = values->empty() ? std::string() : values->front();
        }
    }
    void operator()(const char* name, std::vector<std::string>& values) {
        if (const auto* found = find(name)) {
            values = *found;
            if (values.size() == 1 && values.front().empty()) {
                values.clear();
            }
        }
    }
    void operator()(const char* name, Date& value) {
        std::string text;
        (*this)(name, text);
        const std::optional<double> seconds = text::toDouble(text);
        complete = complete && seconds.has_value();
        value = Date(seconds.value_or(0));
    }
};

// The generated ground outlives the process, in the build tree: ctest runs every test in a
// process of its own, and generating costs a second or two where copying costs a few
// milliseconds. The folder is named for the zone and for this very executable (its size and
// modification time), so a rebuilt generator never reads an older one's rows. Processes racing
// to make it each generate into their own folder and rename it into place; the first one wins.
std::string cacheKey(const std::string& zone) {
    std::string key = zone;
    std::replace(key.begin(), key.end(), '/', '_');
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const auto size = fs::file_size(executable, error);
    const auto modified = fs::last_write_time(executable, error);
    if (error) {
        return {};
    }
    return key + "@" + text::fromUnsigned(size) + "-" +
           text::fromInteger(modified.time_since_epoch().count());
}

std::optional<Template> readCached(const fs::path& entry) {
    std::ifstream stream(entry / "ground.txt", std::ios::binary);
    if (!stream || !fs::is_directory(entry / "home")) {
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(stream)),
                           std::istreambuf_iterator<char>());
    Template cached{.home = entry / "home", .ground = {}, .owner = nullptr};
    GroundReader reader(text);
    eachField(cached.ground, reader);
    if (!reader.complete) {
        return std::nullopt;
    }
    return cached;
}

std::optional<Template> cachedTemplate(const std::string& zone) {
    const std::string key = cacheKey(zone);
    if (key.empty()) {
        return std::nullopt;
    }
    const fs::path root = fs::path(QUORVANE_TEST_ARTIFACTS).parent_path() / "screen-ground";
    const fs::path entry = root / key;
    if (std::optional<Template> cached = readCached(entry)) {
        return cached;
    }
    std::error_code error;
    fs::create_directories(root, error);
    const fs::path staging = root / (key + ".staging-" + text::fromInteger(::getpid()));
    fs::remove_all(staging, error);
    if (error || !fs::create_directories(staging / "home", error)) {
        return std::nullopt;
    }
    ScreenGround ground = generateInto(zone, staging / "home");
    if (::testing::Test::HasFailure()) {
        // Never keep a ground the generator could not finish for later processes.
        fs::remove_all(staging, error);
        return std::nullopt;
    }
    GroundWriter writer;
    eachField(ground, writer);
    std::ofstream(staging / "ground.txt", std::ios::binary) << writer.text;
    fs::rename(staging, entry, error);
    if (error) {
        // Another process put its own in place first; it holds the same rows.
        fs::remove_all(staging, error);
    }
    // Folders of earlier builds of the executable for this zone are of no more use.
    const std::string zonePrefix = key.substr(0, key.find('@') + 1);
    for (const fs::directory_entry& other : fs::directory_iterator(root, error)) {
        const std::string name = other.path().filename().string();
        if (name != key && name.starts_with(zonePrefix) &&
            name.find(".staging-") == std::string::npos) {
            fs::remove_all(other.path(), error);
        }
    }
    return readCached(entry);
}

const Template& templateFor(const std::string& zone) {
    static std::map<std::string, Template> templates;
    auto found = templates.find(zone);
    if (found != templates.end()) {
        return found->second;
    }
    if (std::optional<Template> cached = cachedTemplate(zone)) {
        return templates.emplace(zone, std::move(*cached)).first->second;
    }
    // No cache to be had (an unwritable build tree): this process keeps its own.
    Template made;
    made.owner = std::make_unique<TemporaryFolder>();
    made.home = made.owner->path();
    made.ground = generateInto(zone, made.home);
    return templates.emplace(zone, std::move(made)).first->second;
}

}  // namespace

struct ScreenFixture::Parts {
    explicit Parts(Options chosen)
        : options(std::move(chosen)),
          zone(options.timeZone, options.locale),
          source(templateFor(options.timeZone)),
          rig(&source.home) {}

    Options options;
    ZoneAndLocale zone;
    const Template& source;
    StateRig rig;
    ScreenGround ground;
};

ScreenFixture::ScreenFixture() : ScreenFixture(Options{}) {}

ScreenFixture::ScreenFixture(Options options)
    : parts_(std::make_unique<Parts>(std::move(options))) {
    parts_->ground = parts_->source.ground;
    StateRig& rig = parts_->rig;
    rig.harness.clock->set(local(kYear, kMonth, kDay, kHour, 10));
    app::AppState& state = rig.start();
    if (state.dataAccountKey() != std::optional<std::string>("acct-1") || state.bootstrapError()) {
        ADD_FAILURE() << "the screen ground did not open the account's database";
        return;
    }
    // Today's session, open since 09:10; the clock reaches 09:30 with it.
    const std::string& alpha = parts_->ground.alpha;
    state.container().trackingEngine()->startManualSession(
        alpha.empty() ? std::nullopt : std::optional(alpha), SessionType::drafting, std::nullopt);
    advance(20 * 60);
    if (const auto id = state.container().trackingEngine()->snapshot().currentSessionID) {
        parts_->ground.openSession = *id;
    }
}

ScreenFixture::~ScreenFixture() {
    // Windows a test closed are deleted later: delete them now, while the state they read is
    // alive, so none outlives it and takes the next test's events (a switch of scheme).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (parts_->rig.harness.state) {
        parts_->rig.harness.state->shutdown();
        parts_->rig.harness.state.reset();
    }
    parts_->rig.harness.main->runAll();
}

AppStateHarness& ScreenFixture::harness() const {
    return parts_->rig.harness;
}
app::AppState& ScreenFixture::state() const {
    return *parts_->rig.harness.state;
}
AppContainer& ScreenFixture::container() const {
    return state().container();
}
fakes::RecordingDatabase& ScreenFixture::database() const {
    return dynamic_cast<fakes::RecordingDatabase&>(*container().database());
}
MutableDateProvider& ScreenFixture::clock() const {
    return *parts_->rig.harness.clock;
}
fakes::ManualSerialQueue& ScreenFixture::queue() const {
    return *parts_->rig.harness.queue;
}
fakes::RecordingExecutor& ScreenFixture::mainExecutor() const {
    return *parts_->rig.harness.main;
}
const ScreenGround& ScreenFixture::ground() const {
    return parts_->ground;
}
const ScreenFixture::Options& ScreenFixture::options() const {
    return parts_->options;
}
const std::filesystem::path& ScreenFixture::home() const {
    return parts_->rig.harness.home.path();
}

void ScreenFixture::settle() {
    parts_->rig.harness.settle();
}

void ScreenFixture::advance(double seconds) {
    parts_->rig.harness.queue->advance(seconds);
    settle();
}

void ScreenFixture::bringToFront(const std::optional<std::string>& bundleIdentifier) {
    parts_->rig.bringToFront(bundleIdentifier);
}

void ScreenFixture::bringToFront(const FrontmostApplicationInfo& window) {
    parts_->rig.bringToFront(window);
}

Date ScreenFixture::local(int year, int month, int day, int hour, int minute) const {
    return localIn(parts_->options.timeZone, year, month, day, hour, minute);
}

namespace {

// The history every screen test sees. Written as a writer would have made it: projects, goals
// and rules through the services, most sessions added by hand (the session service), a few
// recorded by the engine on virtual time (Word with its counts, manual time-only sessions).
// Later screens extend it here; keep each piece a small named step.
class GroundGenerator {
  public:
    GroundGenerator(StateRig& rig, std::string zone, ScreenGround& ground)
        : rig_(rig), zone_(std::move(zone)), ground_(ground) {}

    void run() {
        clock().set(at(QDate(2022, 12, 31), 12, 0));
        app::AppState& state = rig_.start();
        if (state.dataAccountKey() != std::optional<std::string>("acct-1") ||
            state.bootstrapError()) {
            ADD_FAILURE() << "the generator did not reach the account's database";
            return;
        }
        makeProjects();
        makeGoals();
        writeHistory(QDate(2023, 1, 1), QDate(2025, 3, 11));
        finishProjects();
        rig_.bringToFront(std::nullopt);
        rig_.harness.settle();
    }

  private:
    AppContainer& container() const { return rig_.harness.state->container(); }
    MutableDateProvider& clock() const { return *rig_.harness.clock; }
    TrackingEngine& engine() const { return *container().trackingEngine(); }
    Date at(QDate day, int hour, int minute) const {
        return localIn(zone_, day.year(), day.month(), day.day(), hour, minute);
    }
    // Wall-clock seconds of a local day: 82,800 and 90,000 on the days the clocks change.
    double dayLength(QDate day) const { return at(day.addDays(1), 0, 0) - at(day, 0, 0); }

    void makeProjects() {
        ProjectService& projects = *container().projects();
        const Project alpha =
            projects.createProject("Alpha", ProjectType::novel, std::string("The long one"), 80'000,
                                   12'000, at(QDate(2025, 6, 30), 0, 0), false);
        ground_.alpha = alpha.id;
        ground_.milestoneWords =
            projects.addMilestone(alpha.id, "25,000 words", 25'000.0, GoalMetric::words).id;
        ground_.milestoneFraction =
            projects.addMilestone(alpha.id, "A first stretch", 2'500.75, GoalMetric::words).id;
        ground_.beta = projects
                           .createProject("beta", ProjectType::shortStory, std::nullopt, 6'000, 0,
                                          std::nullopt, false)
                           .id;
        ground_.gamma = projects
                            .createProject("Gamma", ProjectType::nonfiction, std::nullopt,
                                           std::nullopt, 0, std::nullopt, false)
                            .id;
        using Rule = AssociationRule::RuleType;
        for (const auto& [type, value] : std::vector<std::pair<Rule, std::string>>{
                 {Rule::folderPath, "/home/writer/Alpha"},
                 {Rule::filePath, "/home/writer/Alpha/Chapter Three.docx"},
                 {Rule::documentName, "Alpha Notes"},
                 {Rule::applicationProject, "org.gnome.TextEditor"},
             }) {
            ground_.rules.push_back(projects.addRule(alpha.id, type, value).id);
        }
        container().association()->reload();
        rig_.harness.state->setCurrentProject(alpha.id);
        rig_.harness.settle();
    }

    void makeGoals() {
        GoalService& goals = *container().goals();
        const Date start = at(QDate(2023, 1, 1), 0, 0);
        // The default daily goal the container made at bootstrap comes first.
        for (const Goal& goal : goals.allGoals()) {
            ground_.goalsByPeriod.push_back(goal.id);
        }
        const Date deadline = at(QDate(2025, 6, 30), 0, 0);
        ground_.goalsByPeriod.push_back(goals
                                            .createGoal(GoalPeriod::weekly, GoalMetric::words,
                                                        3'000, std::nullopt, start, std::nullopt)
                                            .id);
        ground_.goalsByPeriod.push_back(goals
                                            .createGoal(GoalPeriod::monthly,
                                                        GoalMetric::activeMinutes, 900,
                                                        std::nullopt, start, std::nullopt)
                                            .id);
        ground_.goalsByPeriod.push_back(goals
                                            .createGoal(GoalPeriod::project, GoalMetric::words,
                                                        80'000, ground_.alpha, start, std::nullopt)
                                            .id);
        ground_.goalsByPeriod.push_back(goals
                                            .createGoal(GoalPeriod::deadline, GoalMetric::words,
                                                        80'000, ground_.alpha, start, deadline)
                                            .id);
        // A project goal whose project is not set (the store drops goals with their project,
        // so one without a project is how a writer ends up with it).
        ground_.orphanedGoal = goals
                                   .createGoal(GoalPeriod::project, GoalMetric::words, 10'000,
                                               std::nullopt, start, std::nullopt)
                                   .id;
        Goal disabled = goals.createGoal(GoalPeriod::weekly, GoalMetric::sessions, 5, std::nullopt,
                                         start, std::nullopt);
        disabled.enabled = false;
        goals.update(disabled);
        ground_.disabledGoal = disabled.id;
    }

    // One closed session added by hand, the clock just past its end as when the writer adds it.
    std::string addSession(const std::optional<std::string>& project, Date start,
                           std::int64_t words, double activeSeconds,
                           SessionType type = SessionType::drafting) {
        clock().set(start + activeSeconds + 60);
        return container()
            .sessions()
            ->addManualSession(project, start, words, activeSeconds, type, std::nullopt)
            .id;
    }

    // Day by day: a morning session most days, an evening one every third, gaps on a fixed
    // pattern; the days the clocks change get a session across the change; the named special
    // sessions on their days.
    void writeHistory(QDate first, QDate last) {
        ground_.firstDay = at(first, 0, 0);
        ground_.lastDay = at(last, 0, 0);
        int index = 0;
        for (QDate day = first; day <= last; day = day.addDays(1), ++index) {
            if (dayLength(day) != 86'400) {
                writeAcrossClockChange(day);
                continue;
            }
            if (index % 11 != 5 && index % 17 != 9) {
                const int minute = 30 + (index % 4) * 7;
                addSession(projectFor(day, index), at(day, 7, minute), 250 + (index * 37) % 900,
                           (25 + (index * 13) % 50) * 60.0,
                           index % 6 == 0 ? SessionType::editing : SessionType::drafting);
            }
            if (index % 3 == 0) {
                addSession(ground_.alpha, at(day, 20, 15), 120 + (index * 7) % 200, 20 * 60.0);
            }
            writeSpecials(day);
        }
    }

    std::optional<std::string> projectFor(QDate day, int index) const {
        switch (index % 5) {
            case 0:
            case 1:
                return ground_.alpha;
            case 2:
                return ground_.gamma;
            case 3:
                // beta was put away in the summer of 2024.
                return day < QDate(2024, 6, 1) ? std::optional(ground_.beta) : std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // From 01:00 for three hours of active time, across the hour the clocks skip or repeat.
    void writeAcrossClockChange(QDate day) {
        const std::string id = addSession(ground_.alpha, at(day, 1, 0), 1'500, 3 * 3'600.0);
        if (day.year() == 2024 && dayLength(day) < 86'400) {
            ground_.springForwardSession = id;
        }
        if (day.year() == 2024 && dayLength(day) > 86'400) {
            ground_.fallBackSession = id;
        }
    }

    void writeSpecials(QDate day) {
        if (day == QDate(2024, 5, 8)) {
            ground_.zeroActiveSession = addSession(ground_.gamma, at(day, 12, 0), 300, 0);
        } else if (day == QDate(2024, 6, 14)) {
            ground_.acrossMidnightSession =
                addSession(ground_.alpha, at(day, 23, 30), 640, 90 * 60.0);
        } else if (day == QDate(2024, 9, 18)) {
            ground_.negativeSession =
                addSession(ground_.alpha, at(day, 21, 30), -1'234, 40 * 60.0, SessionType::editing);
        } else if (day == QDate(2025, 3, 4)) {
            ground_.characterSession = recordInWord(
                at(day, 14, 0), {{10'000, 58'000}, {10'150, 58'900}, {10'300, 59'800}});
        } else if (day == QDate(2025, 3, 6)) {
            ground_.zeroNetSession = recordInWord(
                at(day, 15, 0), {{10'300, 59'800}, {10'450, 60'700}, {10'300, 59'800}});
        } else if (day == QDate(2025, 3, 7)) {
            ground_.timeOnlySessions.push_back(recordManual(at(day, 10, 0), ground_.gamma, 15));
        } else if (day == QDate(2025, 3, 10)) {
            ground_.timeOnlySessions.push_back(recordManual(at(day, 16, 0), std::nullopt, 25));
        }
    }

    // Word in front with its document at each count in turn, five minutes apart, then away.
    struct Counts {
        std::int64_t words;
        std::int64_t characters;
    };
    std::string recordInWord(Date start, const std::vector<Counts>& steps) {
        clock().set(start);
        rig_.showInWord(steps.front().words, steps.front().characters);
        rig_.bringToFront(kWord);
        for (const Counts& step : steps) {
            rig_.showInWord(step.words, step.characters);
            rig_.harness.queue->advance(5 * 60);
        }
        return endSession();
    }

    // A session started from the menu, with nothing counting words; without a project the
    // engine files it under the current one.
    std::string recordManual(Date start, const std::optional<std::string>& project, int minutes) {
        clock().set(start);
        rig_.bringToFront("org.gnome.Terminal");
        engine().startManualSession(project, SessionType::planning, std::nullopt);
        rig_.harness.queue->advance(minutes * 60.0);
        return endSession();
    }

    std::string endSession() {
        const std::optional<std::string> id = engine().snapshot().currentSessionID;
        engine().stopSession();
        rig_.bringToFront("org.gnome.Terminal");
        rig_.harness.settle();
        if (!id) {
            ADD_FAILURE() << "the engine recorded no session";
            return {};
        }
        return *id;
    }

    void finishProjects() {
        ProjectService& projects = *container().projects();
        clock().set(at(QDate(2025, 3, 11), 22, 0));
        projects.archive(ground_.beta);
        if (std::optional<Project> gamma = projects.project(ground_.gamma)) {
            gamma->status = ProjectStatus::complete;
            projects.update(*gamma);
        }
    }

    StateRig& rig_;
    std::string zone_;
    ScreenGround& ground_;
};

void generate(StateRig& rig, const std::string& zone, ScreenGround& ground) {
    GroundGenerator(rig, zone, ground).run();
}

}  // namespace

}  // namespace lexmoor::testing
