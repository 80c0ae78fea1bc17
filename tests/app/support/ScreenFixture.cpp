#include "app/support/ScreenFixture.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>
#include <filesystem>
#include <map>
#include <optional>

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
        frontmost->bringToFront(FrontmostApplicationInfo{
            .bundleIdentifier = bundleIdentifier,
            .localizedName = bundleIdentifier.value_or("Unknown"),
            .processIdentifier = 4242,
        });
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
    std::unique_ptr<TemporaryFolder> home;
    ScreenGround ground;
};

void generate(StateRig& rig, const std::string& zone, ScreenGround& ground);

const Template& templateFor(const std::string& zone) {
    static std::map<std::string, Template> templates;
    auto found = templates.find(zone);
    if (found != templates.end()) {
        return found->second;
    }
    Template made;
    made.home = std::make_unique<TemporaryFolder>();
    {
        StateRig rig(nullptr);
        generate(rig, zone, made.ground);
        rig.harness.state->shutdown();
        rig.harness.state.reset();
        rig.harness.main->runAll();
        fs::copy(rig.harness.home.path(), made.home->path(), fs::copy_options::recursive);
    }
    return templates.emplace(zone, std::move(made)).first->second;
}

}  // namespace

struct ScreenFixture::Parts {
    explicit Parts(Options chosen)
        : options(std::move(chosen)),
          zone(options.timeZone, options.locale),
          source(templateFor(options.timeZone)),
          rig(&source.home->path()) {}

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
