#pragma once

// What the tray's tests on the private display and bus share: waiting on the event loop,
// programs on the display, a fake StatusNotifierWatcher, bus calls through dbus-send and
// trayer's panel as xwininfo shows it.

#include <systemd/sd-bus.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/FakeBusService.h"
#include "platform/Waiting.h"

namespace lexmoor::testing::tray {

// Runs the event loop until `done` holds; false after `limit`.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = testing::kGenerousTimeout) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A program on the private display, ended with the test.
class DesktopProgram {
  public:
    DesktopProgram(const QString& program, const QStringList& arguments, const std::string& display,
                   const std::string& bus = {})
        : DesktopProgram(program, arguments, desktopEnvironment(display, bus), false) {}
    // With exactly `environment`; `withErrors` reads standard error into the output too.
    DesktopProgram(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, bool withErrors) {
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(withErrors ? QProcess::MergedChannels
                                                  : QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += process_.readAllStandardOutput(); });
        process_.start(program, arguments);
    }
    static QProcessEnvironment desktopEnvironment(const std::string& display,
                                                  const std::string& bus) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(display));
        if (!bus.empty()) {
            environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus));
        }
        environment.insert("QT_QPA_PLATFORM", "xcb");
        return environment;
    }
    ~DesktopProgram() { end(); }

    bool started() { return process_.waitForStarted(); }
    bool printed(const QByteArray& line) {
        return pumpUntil([&] { return output_.contains(line + '\n'); });
    }
    // Whether the output holds `text` anywhere, waiting for it.
    bool shows(const QByteArray& text) {
        return pumpUntil([&] { return output_.contains(text); });
    }
    QByteArray output() const { return output_; }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    // The exit status once it ended by itself, or absent after the generous timeout.
    std::optional<int> exitStatus() {
        if (!pumpUntil([&] { return !isRunning(); }) ||
            process_.exitStatus() != QProcess::NormalExit) {
            return std::nullopt;
        }
        return process_.exitCode();
    }
    void end() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

  private:
    QProcess process_;
    QByteArray output_;
};

// A StatusNotifierWatcher that accepts every item and says whether a host is registered.
struct FakeStatusNotifierWatcher {
    explicit FakeStatusNotifierWatcher(const std::string& bus, bool withHost = true)
        : hostRegistered(withHost),
          service(bus, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                  [this](sd_bus_message* call) { return handle(call); }) {}

    // A host registering announces itself with the watcher's signal.
    void registerHost() {
        hostRegistered = true;
        service.emitBoolean("/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                            "StatusNotifierHostRegistered", true);
    }

    int handle(sd_bus_message* call) {
        const std::string member = sd_bus_message_get_member(call);
        sd_bus_message* reply = nullptr;
        sd_bus_message_new_method_return(call, &reply);
        if (member == "RegisterStatusNotifierItem") {
            const char* item = "";
            sd_bus_message_read(call, "s", &item);
            std::string service = item;
            if (service.empty() || service.front() == '/') {
                service = sd_bus_message_get_sender(call);
            }
            items.add(service);
        } else if (member == "Get") {
            const char* interface = nullptr;
            const char* property = nullptr;
            sd_bus_message_read(call, "ss", &interface, &property);
            if (std::string(property) == "ProtocolVersion") {
                sd_bus_message_append(reply, "v", "i", 0);
            } else if (std::string(property) == "RegisteredStatusNotifierItems") {
                sd_bus_message_append(reply, "v", "as", 0);
            } else {
                sd_bus_message_append(reply, "v", "b", hostRegistered.load() ? 1 : 0);
            }
        } else if (member == "Introspect") {
            // A proxy of the watcher reads its properties only once they are declared.
            sd_bus_message_append(
                reply, "s",
                R"(<node><interface name="org.kde.StatusNotifierWatcher">)"
                R"(<method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>)"
                R"(<method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>)"
                R"(<property name="RegisteredStatusNotifierItems" type="as" access="read"/>)"
                R"(<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>)"
                R"(<property name="ProtocolVersion" type="i" access="read"/>)"
                R"(</interface></node>)");
        } else if (member == "GetAll") {
            sd_bus_message_append(reply, "a{sv}", 2, "IsStatusNotifierHostRegistered", "b",
                                  hostRegistered.load() ? 1 : 0, "ProtocolVersion", "i", 0);
        }
        const int sent = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return sent;
    }

    std::atomic<bool> hostRegistered;
    testing::Reports<std::string> items;
    testing::FakeBusService service;
};

// What a client of the private bus prints for a call; empty when it failed.
inline QByteArray busCall(const std::string& bus, const std::string& destination, const char* path,
                          const char* method, const QStringList& arguments) {
    QProcess call;
    call.start(
        "dbus-send",
        QStringList{QStringLiteral("--bus=") + QString::fromStdString(bus), "--print-reply",
                    QStringLiteral("--dest=") + QString::fromStdString(destination), path, method} +
            arguments);
    // The tray answers from this process's loop only when the call runs in another process.
    return pumpUntil([&] { return call.state() == QProcess::NotRunning; }) && call.exitCode() == 0
               ? call.readAllStandardOutput()
               : QByteArray();
}

// The id of the item labelled `label` in a printed GetLayout reply: the last int32 before it.
inline int itemIdOf(const QByteArray& layout, const char* label) {
    const qsizetype at = layout.indexOf(QByteArray(R"(string ")") + label + '"');
    const qsizetype id = at < 0 ? -1 : layout.lastIndexOf("int32 ", at);
    if (id < 0) {
        return -1;
    }
    bool ok = false;
    const int value = layout.mid(id + 6, layout.indexOf('\n', id) - id - 6).trimmed().toInt(&ok);
    return ok ? value : -1;
}

// The lines of `xwininfo -tree` below the window whose line holds `window`.
inline QByteArray windowsBelow(const QByteArray& tree, const QByteArray& window) {
    QByteArray below;
    qsizetype depth = -1;
    for (const QByteArray& line : tree.split('\n')) {
        const qsizetype indent = line.indexOf(line.trimmed());
        if (depth >= 0) {
            if (indent <= depth && !line.trimmed().isEmpty()) {
                break;
            }
            below += line + '\n';
        } else if (line.contains(window)) {
            depth = indent;
        }
    }
    return below;
}

// Whether a window named `program` sits in trayer's panel: a tray icon's window is reparented
// there when embedded. By default this test program's, which the tray tests run again.
inline bool isInTrayersPanel(const std::string& display, QString program = {}) {
    if (program.isEmpty()) {
        program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
    QProcess tree;
    tree.start("xwininfo", {"-display", QString::fromStdString(display), "-root", "-tree"});
    tree.waitForFinished();
    return windowsBelow(tree.readAllStandardOutput(), R"("panel": ("panel" "trayer"))")
        .contains('"' + program.toUtf8() + '"');
}

}  // namespace lexmoor::testing::tray
