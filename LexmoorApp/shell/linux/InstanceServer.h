#pragma once

#include <QLocalServer>
#include <QObject>
#include <filesystem>
#include <functional>

#include "shell/linux/SingleInstance.h"

namespace lexmoor::app {

// The primary's side of instance.sock: takes one message per connection from later launches
// of the same user, answers "ok" and hands the message on. A connection that sends more than
// a message's limit, anything but a valid message, or nothing complete within the timeout is
// closed unanswered. Main thread only.
class InstanceServer final : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(const instance::Message&)>;

    static constexpr int kReadTimeoutMilliseconds = 2000;

    InstanceServer(Handler handler, QObject* parent = nullptr);

    // Replaces a socket left by a primary that died (the lock, held by this process, proves
    // nobody serves it) and listens, for this user only. False, with `reason`, when it could
    // not.
    bool listen(const std::filesystem::path& folder, QString& reason);

  private:
    void accept();

    Handler handler_;
    QLocalServer server_;
};

}  // namespace lexmoor::app
