#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/NotificationSending.h"
#include "tracking/linux/EventThread.h"

namespace lexmoor {

// Local notifications through org.freedesktop.Notifications on the session bus.
//
// D-Bus notifications have no identifiers of their own: the server numbers each one. The
// sender keeps, per identifier, the number the server gave it and sends that as `replaces_id`,
// so a repeat replaces the earlier notification; NotificationClosed forgets the number.
// Notifications leave in the order sent; one whose identifier's Notify has not been answered yet
// waits for that answer (and holds back those behind it), so it replaces rather than doubles.
// Bodies are escaped when the server reads markup (a milestone's title is the user's own text).
//
// Every bus call is asynchronous, on the sender's own connection, opened on first use and
// served by its own event thread; send() only queues and wakes it, so the caller never waits
// for the bus. A failure (no bus, no server, no answer within the timeout, an error reply)
// gives one debug line in the "app" category per notification.
class DBusNotificationSender final : public NotificationSending {
  public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{2000};
    static constexpr std::string_view kDesktopEntry = "quorvane";

    // `sessionBusAddress` absent: the usual session bus.
    explicit DBusNotificationSender(std::optional<std::string> sessionBusAddress = std::nullopt,
                                    std::chrono::milliseconds timeout = kDefaultTimeout);
    ~DBusNotificationSender() override;
    DBusNotificationSender(const DBusNotificationSender&) = delete;
    DBusNotificationSender& operator=(const DBusNotificationSender&) = delete;

    // Any thread.
    void send(const Notification& notification) override;

  private:
    struct Connection;
    friend struct DBusNotificationSenderHandlers;

    void prepare(EventThread::PollSet& set);
    bool dispatch(const EventThread::PollSet& set);
    // Handles what came in; a lost connection is replaced by an unopened one.
    void processIncoming();
    void openConnection();
    void sendReady();
    void failWaiting(const std::string& reason);

    const std::optional<std::string> sessionBusAddress_;
    const std::chrono::milliseconds timeout_;

    std::mutex mutex_;
    std::deque<Notification> outbox_;  // guarded by mutex_
    bool threadStarted_ = false;       // guarded by mutex_

    std::unique_ptr<Connection> connection_;  // event thread only while it runs
    EventThread thread_;                      // started under mutex_, stopped by the destructor
};

}  // namespace lexmoor
