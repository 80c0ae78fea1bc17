// The quorvane executable on a managed desktop: raising for a forwarded launch, the launch at
// login, ending the open session on SIGTERM and on logind's shutdown, and a primary that died.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <xcb/xcb.h>

#include <QDir>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EntryHarness.h"
#include "model/UserSettings.h"
#include "platform/FakeBusService.h"
#include "platform/TestXClient.h"
#include "platform/Waiting.h"
#include "shell/linux/X11WindowActivation.h"
#include "store/Migrations.h"
#include "store/Migrator.h"
#include "store/SQLiteDatabase.h"
#include "store/SettingsRepository.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor::testing {
namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T>
using XReply = std::unique_ptr<T, FreeDeleter>;

// A client of the desktop display that watches what happens on the root window: the client
// messages sent to it (activation requests, startup notification) and the windows mapped.
class DesktopWatcher {
  public:
    explicit DesktopWatcher(const std::string& display)
        : connection_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            const std::uint32_t mask =
                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
            sync();
        }
    }
    ~DesktopWatcher() { xcb_disconnect(connection_); }
    DesktopWatcher(const DesktopWatcher&) = delete;
    DesktopWatcher& operator=(const DesktopWatcher&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_atom_t atom(const char* name) const { return xcb::internAtom(connection_, name); }

    // The next event, or null once `deadline` has passed.
    XReply<xcb_generic_event_t> next(Clock::time_point deadline) {
        for (;;) {
            if (auto* event = xcb_poll_for_event(connection_)) {
                return XReply<xcb_generic_event_t>(event);
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 || !connected()) {
                return nullptr;
            }
            pollfd entry{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&entry, 1, static_cast<int>(left.count()));
        }
    }

    std::vector<std::string> wmClass(xcb_window_t window) const {
        const XReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64),
            nullptr));
        std::vector<std::string> parts;
        if (reply) {
            const std::string text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
            for (std::size_t begin = 0; begin < text.size();) {
                const std::size_t end = std::min(text.find('\0', begin), text.size());
                parts.push_back(text.substr(begin, end - begin));
                begin = end + 1;
            }
        }
        return parts;
    }

    // A viewable window anywhere under the root whose WM_CLASS is quorvane's and whose title is
    // "Quorvane": the dashboard, inside whatever frame the window manager gave it.
    std::optional<xcb_window_t> dashboardWindow() const { return findDashboard(root_); }

    // Checks again at every event on the root and at least every 100 ms: the window manager
    // maps a client inside its frame, which the root does not hear of.
    std::optional<xcb_window_t> waitForDashboard(std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            if (auto window = dashboardWindow()) {
                return window;
            }
            if (Clock::now() >= deadline) {
                return std::nullopt;
            }
            next(std::min(deadline, Clock::now() + 100ms));
        }
    }

    // The window that has the keyboard focus.
    xcb_window_t focus() const {
        const XReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        return reply ? reply->focus : xcb_window_t{XCB_WINDOW_NONE};
    }

    // Waits until `window` has the focus, checking at least every 100 ms.
    bool waitForFocus(xcb_window_t window, std::chrono::milliseconds timeout) {
        const auto deadline = Clock::now() + timeout;
        while (focus() != window) {
            if (Clock::now() >= deadline) {
                return false;
            }
            next(std::min(deadline, Clock::now() + 100ms));
        }
        return true;
    }

  private:
    void sync() const {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    std::optional<xcb_window_t> findDashboard(xcb_window_t parent) const {
        const XReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            const xcb_window_t child = children[index];
            const XReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(
                    connection_, xcb_get_window_attributes(connection_, child), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
                continue;
            }
            if (wmClass(child) == std::vector<std::string>{"quorvane", "quorvane"} &&
                title(child) == "Quorvane") {
                return child;
            }
            if (auto found = findDashboard(child)) {
                return found;
            }
        }
        return std::nullopt;
    }

    std::string title(xcb_window_t window) const {
        const XReply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, 0, window, atom("_NET_WM_NAME"),
                                                    atom("UTF8_STRING"), 0, 64),
                                   nullptr));
        if (!reply) {
            return {};
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

// Gathers the startup-notification messages sent to the root in 20-byte pieces, one message
// per sending window.
class StartupMessages {
  public:
    StartupMessages(xcb_atom_t begin, xcb_atom_t more) : begin_(begin), more_(more) {}

    // The whole message once `event` completes one.
    std::optional<std::string> add(const xcb_client_message_event_t& event) {
        if (event.format != 8 || (event.type != begin_ && event.type != more_)) {
            return std::nullopt;
        }
        std::string& text = pending_[event.window];
        if (event.type == begin_) {
            text.clear();
        }
        const char* bytes = reinterpret_cast<const char*>(event.data.data8);
        const std::size_t length = ::strnlen(bytes, 20);
        text.append(bytes, length);
        if (length == 20) {
            return std::nullopt;
        }
        std::string message = std::move(text);
        pending_.erase(event.window);
        return message;
    }

  private:
    xcb_atom_t begin_;
    xcb_atom_t more_;
    std::map<xcb_window_t, std::string> pending_;
};

// Runs a program from PATH with `display` and waits for it; its exit status.
int runOn(const std::string& display, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::string displayEntry = "DISPLAY=" + display;
    std::string pathEntry = "PATH=/usr/bin:/bin";
    char* envp[] = {displayEntry.data(), pathEntry.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class EntryDesktopTest : public EntryTest {
  protected:
    // The signed-out scope's database, made before the launch with the start/stop hotkey set
    // to Ctrl+Shift+K, so a test starts a manual session by typing it.
    void prepareHotkey() {
        const fs::path file = accountDatabase("local");
        fs::create_directories(file.parent_path());
        auto database = std::make_shared<SQLiteDatabase>(file.string());
        Migrator(*database, Migrations::all()).migrate();
        UserSettings settings = UserSettings::defaultSettings();
        settings.globalHotkey = HotkeyConfiguration{
            .keyCode = 'k',
            .carbonModifiers =
                HotkeyConfiguration::modifierControl | HotkeyConfiguration::modifierShift,
            .display = "Ctrl+Shift+K",
            .enabled = true,
        };
        SettingsRepository(database).save(settings);
        database->close();
    }

    // Sessions of the local database, as another reader sees them while Quorvane runs.
    std::optional<std::int64_t> countSessions(const char* condition) const {
        sqlite3* database = nullptr;
        std::optional<std::int64_t> count;
        if (sqlite3_open_v2(accountDatabase("local").c_str(), &database, SQLITE_OPEN_READONLY,
                            nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(database, 5000);
            const std::string sql = std::string("SELECT COUNT(*) FROM sessions WHERE ") + condition;
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                count = sqlite3_column_int64(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(database);
        return count;
    }

    // Waits for the database to hold an open session, checking again at each change to its
    // folder (the write-ahead log grows with every commit).
    bool waitForOpenSession(std::chrono::milliseconds timeout) {
        const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ::inotify_add_watch(watch, accountDatabase("local").parent_path().c_str(),
                            IN_MODIFY | IN_CREATE);
        const auto deadline = Clock::now() + timeout;
        bool open = false;
        while (!(open = countSessions("ended_at IS NULL").value_or(0) > 0)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                break;
            }
            pollfd entry{watch, POLLIN, 0};
            ::poll(&entry, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 250)));
            char events[4096];
            while (::read(watch, events, sizeof events) > 0) {
            }
        }
        ::close(watch);
        return open;
    }

    // Launches the primary and starts a manual session through the hotkey once its window
    // shows and its engine runs (the hotkey is grabbed before that). The engine keeps only a
    // session with at least a second of activity, a rule on the real clock in this process: so this
    // is the one wait that is not for an event, a little over that second.
    std::unique_ptr<QuorvaneProcess> launchInManualSession(const std::string& display) {
        prepareHotkey();
        DesktopWatcher watcher(display);
        auto primary = launch(true, {}, "primary");
        EXPECT_TRUE(watcher.waitForDashboard(20s)) << primary->errors();
        // The window can map before the account's engine runs (slow under the sanitizers); a
        // press before then would find nothing to start.
        EXPECT_TRUE(primary->waitForLogged("Tracking engine started", 20s)) << primary->errors();
        EXPECT_EQ(runOn(display, {"xdotool", "key", "ctrl+shift+k"}), 0);
        EXPECT_TRUE(waitForOpenSession(20s)) << primary->errors();
        ::poll(nullptr, 0, 1500);
        return primary;
    }

    void expectWholeWithNoOpenSession() {
        SQLiteDatabase database(accountDatabase("local").string());
        EXPECT_EQ(database.scalar("PRAGMA integrity_check")->stringValue(), "ok");
        EXPECT_EQ(
            database.scalar("SELECT COUNT(*) FROM sessions WHERE ended_at IS NULL")->int64Value(),
            0);
        EXPECT_EQ(database.scalar("SELECT COUNT(*) FROM sessions")->int64Value(), 1);
    }
};

TEST(StartupNotificationTest, ParsesTheLaunchTimeAndQuotesTheId) {
    const struct {
        const char* id;
        std::optional<std::uint32_t> timestamp;
    } times[] = {
        {"x_TIME1234", 1234},       {"host-12-host-sh-0_TIME0", 0},     {"a_TIME1_TIME42", 42},
        {"no time", std::nullopt},  {"x_TIME", std::nullopt},           {"x_TIME12a", std::nullopt},
        {"x_TIME-5", std::nullopt}, {"x_TIME4294967296", std::nullopt},  // past 32 bits
    };
    for (const auto& item : times) {
        SCOPED_TRACE(item.id);
        EXPECT_EQ(app::startup::timestampOf(item.id), item.timestamp);
    }

    const struct {
        const char* name;
        std::string id;
        bool usable;
    } ids[] = {
        {"ordinary", "launcher-42-host-_TIME99", true},
        {"empty", "", false},
        {"a control character", "x\x01y", false},
        {"not ASCII", "caf\xc3\xa9", false},
        {"at the limit", std::string(app::startup::kMaximumIdBytes, 'a'), true},
        {"too long", std::string(app::startup::kMaximumIdBytes + 1, 'a'), false},
    };
    for (const auto& item : ids) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(app::startup::isUsableId(item.id), item.usable);
    }
    // A quote or backslash in the id cannot end the value early or add a key.
    EXPECT_EQ(app::startup::removeMessage(R"(a" SCREEN=1 \x)"), R"(remove: ID="a\" SCREEN=1 \\x")");
}

// A forward with a startup id asks the window manager to activate the dashboard at the
// launcher's time, then ends the launcher's busy cursor; the window is Quorvane's by WM_CLASS.
TEST_F(EntryDesktopTest, ForwardedLaunchActivatesAtTheLaunchTimeThenEndsTheStartup) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    DesktopWatcher watcher(display);
    ASSERT_TRUE(watcher.connected());
    auto primary = launch(true, {}, "primary");
    ASSERT_TRUE(waitForPrimary(20s)) << primary->errors();
    const auto dashboard = watcher.waitForDashboard(20s);
    ASSERT_TRUE(dashboard) << primary->errors();
    EXPECT_EQ(watcher.wmClass(*dashboard), (std::vector<std::string>{"quorvane", "quorvane"}));

    auto secondary = launch(false, {}, "secondary", {{"DESKTOP_STARTUP_ID", "x_TIME1234"}});
    ASSERT_EQ(secondary->waitForExit(20s), 0) << secondary->errors();

    const xcb_atom_t activeWindow = watcher.atom("_NET_ACTIVE_WINDOW");
    StartupMessages startup(watcher.atom("_NET_STARTUP_INFO_BEGIN"),
                            watcher.atom("_NET_STARTUP_INFO"));
    bool activated = false;
    std::vector<std::string> messages;
    const auto deadline = Clock::now() + 20s;
    while (messages.empty()) {
        const auto event = watcher.next(deadline);
        if (!event) {
            break;
        }
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        if (message.type == activeWindow && message.window == *dashboard &&
            message.data.data32[0] == 1 && message.data.data32[1] == 1234) {
            activated = true;
        } else if (auto text = startup.add(message)) {
            // Only after the activation request: the launcher's cursor ends with the raise.
            EXPECT_TRUE(activated) << *text;
            messages.push_back(*text);
        }
    }
    EXPECT_TRUE(activated);
    EXPECT_EQ(messages, std::vector<std::string>{R"(remove: ID="x_TIME1234")"});

    // The real window as the desktop shows it, to be looked at.
    QDir().mkpath(QStringLiteral(QUORVANE_TEST_ARTIFACTS));
    EXPECT_EQ(runOn(display, {"import", "-window", "root",
                              QUORVANE_TEST_ARTIFACTS "/dashboard-desktop.png"}),
              0);
    primary->signal(SIGTERM);
    EXPECT_EQ(primary->waitForExit(20s), 0) << primary->errors();
}

// An activation nobody grants (here no window manager runs, and the focus has moved to another
// application's window) leaves the window demanding attention instead.
TEST_F(EntryDesktopTest, ARefusedActivationLeavesTheWindowDemandingAttention) {
    LEXMOOR_REQUIRE_DISPLAY(bare);
    DesktopWatcher watcher(bare);
    auto primary = launch(true, {}, "primary", {{"DISPLAY", bare}});
    ASSERT_TRUE(waitForPrimary(20s)) << primary->errors();
    const auto dashboard = watcher.waitForDashboard(20s);
    ASSERT_TRUE(dashboard) << primary->errors();
    // With no window manager to refuse it, the dashboard's own activation at its start takes
    // the focus; under load it can come after the window maps. Only then does another window
    // take the focus, or the start would take it back and the launch below find it focused.
    ASSERT_TRUE(watcher.waitForFocus(*dashboard, 20s)) << primary->errors();
    TestXClient other(bare);
    const xcb_window_t elsewhere = other.createWindow("other", "Other", std::nullopt);
    xcb_map_window(other.get(), elsewhere);
    xcb_set_input_focus(other.get(), XCB_INPUT_FOCUS_POINTER_ROOT, elsewhere, XCB_CURRENT_TIME);
    other.sync();

    auto secondary = launch(false, {}, "secondary", {{"DESKTOP_STARTUP_ID", "x_TIME1"}});
    ASSERT_EQ(secondary->waitForExit(20s), 0) << secondary->errors();
    const xcb_atom_t state = watcher.atom("_NET_WM_STATE");
    const xcb_atom_t demandsAttention = watcher.atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    bool demanded = false;
    const auto deadline = Clock::now() + 20s;
    while (!demanded) {
        const auto event = watcher.next(deadline);
        if (!event) {
            break;
        }
        const auto& message = *reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        demanded = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && message.type == state &&
                   message.window == *dashboard && message.data.data32[0] == 1 &&
                   (message.data.data32[1] == demandsAttention ||
                    message.data.data32[2] == demandsAttention);
    }
    EXPECT_TRUE(demanded) << primary->errors();
    primary->signal(SIGTERM);
    EXPECT_EQ(primary->waitForExit(20s), 0) << primary->errors();
}

TEST_F(EntryDesktopTest, LaunchAtLoginOpensNoWindowUntilLaunchedAgain) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    DesktopWatcher watcher(display);
    auto primary = launch(true, {"--autostart"}, "primary");
    ASSERT_TRUE(waitForPrimary(20s)) << primary->errors();
    EXPECT_EQ(watcher.waitForDashboard(5s), std::nullopt);

    auto again = launch(true, {}, "again");
    ASSERT_EQ(again->waitForExit(20s), 0) << again->errors();
    EXPECT_TRUE(watcher.waitForDashboard(20s)) << primary->errors();
    primary->signal(SIGTERM);
    EXPECT_EQ(primary->waitForExit(20s), 0) << primary->errors();
}

TEST_F(EntryDesktopTest, SigtermInAManualSessionEndsItAndLeavesTheDatabaseWhole) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    auto primary = launchInManualSession(display);
    ASSERT_FALSE(HasFailure());

    primary->signal(SIGTERM);
    ASSERT_EQ(primary->waitForExit(kGenerousTimeout), 0) << primary->errors();
    expectWholeWithNoOpenSession();
}

// logind delays a shutdown while Quorvane holds its "shutdown" inhibitor: the session is
// written as ended before the inhibitor is let go.
TEST_F(EntryDesktopTest, ShutdownThroughLogindEndsTheSessionBeforeReleasingTheInhibitor) {
    LEXMOOR_REQUIRE_DESKTOP_DISPLAY(display);
    LEXMOOR_REQUIRE_BUS(systemBus, systemBus);
    constexpr const char* kPath = "/org/freedesktop/login1";
    Reports<int> shutdownInhibitors;
    FakeBusService logind(systemBus, "org.freedesktop.login1", kPath, [&](sd_bus_message* call) {
        if (std::strcmp(sd_bus_message_get_member(call), "Inhibit") != 0) {
            return sd_bus_reply_method_errorf(call, "org.freedesktop.DBus.Error.UnknownMethod",
                                              "not in this stand-in");
        }
        const char* what = nullptr;
        const char* who = nullptr;
        const char* why = nullptr;
        const char* mode = nullptr;
        int ends[2];
        if (sd_bus_message_read(call, "ssss", &what, &who, &why, &mode) < 0 ||
            ::pipe2(ends, O_CLOEXEC) != 0) {
            return -EINVAL;
        }
        const int replied = sd_bus_reply_method_return(call, "h", ends[1]);
        ::close(ends[1]);
        if (std::strcmp(what, "shutdown") == 0 && std::strcmp(mode, "delay") == 0) {
            shutdownInhibitors.add(ends[0]);
        } else {
            ::close(ends[0]);
        }
        return replied;
    });
    ASSERT_TRUE(logind.ready());

    auto primary = launchInManualSession(display);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(shutdownInhibitors.waitFor(1)) << primary->errors();
    const int inhibitor = shutdownInhibitors.values().front();

    logind.emitBoolean(kPath, "org.freedesktop.login1.Manager", "PrepareForShutdown", true);
    // Our end of the pipe hangs up once Quorvane closes its end.
    pollfd entry{inhibitor, POLLIN, 0};
    ASSERT_EQ(::poll(&entry, 1, 20000), 1) << primary->errors();
    char byte = 0;
    EXPECT_EQ(::read(inhibitor, &byte, 1), 0);
    ::close(inhibitor);
    EXPECT_EQ(countSessions("ended_at IS NULL"), 0);
    EXPECT_EQ(countSessions("ended_at IS NOT NULL"), 1);
    EXPECT_EQ(primary->waitForExit(0ms), std::nullopt);

    primary->signal(SIGTERM);
    EXPECT_EQ(primary->waitForExit(20s), 0) << primary->errors();
}

// A primary killed outright leaves its lock (released by the kernel) and its socket behind;
// the next launch takes over both and serves later launches.
TEST_F(EntryDesktopTest, AfterAKilledPrimaryTheNextOneServesForwards) {
    auto killed = launch(true, {}, "killed");
    ASSERT_TRUE(waitForPrimary(20s)) << killed->errors();
    struct stat left {};
    ASSERT_EQ(::lstat(instanceSocket().c_str(), &left), 0);
    killed->signal(SIGKILL);
    ASSERT_EQ(killed->waitForExit(20s), 128 + SIGKILL);

    auto primary = launch(true, {}, "primary");
    ASSERT_TRUE(waitForPrimary(20s, left.st_ino)) << primary->errors();
    auto forward = launch(false, {"quorvane://u/ann"}, "forward");
    ASSERT_EQ(forward->waitForExit(20s), 0) << forward->errors();
    primary->signal(SIGTERM);
    ASSERT_EQ(primary->waitForExit(20s), 0) << primary->errors();
    EXPECT_NE(primary->errors().find("showing the author page of ann"), std::string::npos)
        << primary->errors();
}

}  // namespace
}  // namespace lexmoor::testing
