#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tracking/linux/SdBusSupport.h"

namespace lexmoor::app {

// Holds logind's "shutdown" delay inhibitor, so a logout, power-off or reboot waits for Quorvane
// to write the open session: Qt's X11 plugin ends the process as soon as the X connection
// goes, without running the normal shutdown. On PrepareForShutdown(true) (accepted only from
// the owner of org.freedesktop.login1) it runs `beforeShutdown` and only then closes the
// inhibitor; a cancelled shutdown (false) takes a new one. Without a system bus or logind it
// logs once and holds nothing. Runs on the Qt event loop of the main thread.
class LogindShutdownInhibitor final : public QObject {
    Q_OBJECT

  public:
    using Action = std::function<void()>;

    // `systemBus` in D-Bus form ("unix:path=..."); absent: the usual system bus.
    explicit LogindShutdownInhibitor(Action beforeShutdown,
                                     std::optional<std::string> systemBus = std::nullopt,
                                     QObject* parent = nullptr);
    ~LogindShutdownInhibitor() override;

    void start();

    // sd-bus callbacks, public for the C handlers only.
    void handlePrepareForShutdown(bool shuttingDown);
    void handleInhibitReply(sd_bus_message* reply);

  private:
    void takeInhibitor();
    void releaseInhibitor();
    void process();
    void rearm();
    void logTroubleOnce(const std::string& message);

    const Action beforeShutdown_;
    const std::optional<std::string> address_;
    sdbus::Bus bus_;
    sdbus::Slot shutdownMatch_;
    sdbus::Slot inhibitCall_;
    int inhibitorFd_ = -1;
    std::unique_ptr<QSocketNotifier> readable_;
    std::unique_ptr<QSocketNotifier> writable_;
    QTimer deadline_;  // sd-bus's next timeout (a call without an answer)
    bool loggedTrouble_ = false;
};

}  // namespace lexmoor::app
