#include "app/support/ScreenFixture.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "app/AppStateHarness.h"
#include "fakes/ScriptedExecutor.h"
#include "model/NumberText.h"
#include "service-client/AccountService.h"
#include "tracking/adapters/WordAdapter.h"

namespace lexmoor::testing {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWord = "com.microsoft.Word";
constexpr const char* kToken = "screen-token";

// Sets TZ (and the C library's idea of it) and Qt's default locale; puts both back when it goes.
class ZoneAndLocale {
  public:
    ZoneAndLocale(const std::string& zone, const QString& locale) {
        if (const char* current = std::getenv("TZ")) {
            previousZone_ = current;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        QLocale::setDefault(QLocale(locale));
    }
    ~ZoneAndLocale() {
        if (previousZone_) {
            ::setenv("TZ", previousZone_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        QLocale::setDefault(previousLocale_);
    }
    ZoneAndLocale(const ZoneAndLocale&) = delete;
    ZoneAndLocale& operator=(const ZoneAndLocale&) = delete;

  private:
    std::optional<std::string> previousZone_;
    QLocale previousLocale_;
};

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

void generate(StateRig& rig, const std::string& zone, ScreenGround& ground) {
    (void)zone;
    rig.harness.clock->set(localIn(zone, 2022, 12, 31, 12, 0));
    app::AppState& state = rig.start();
    (void)state;
    (void)ground;
}

}  // namespace

}  // namespace lexmoor::testing
