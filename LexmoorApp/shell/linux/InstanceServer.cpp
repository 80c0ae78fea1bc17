#include "shell/linux/InstanceServer.h"

#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace lexmoor::app {

InstanceServer::InstanceServer(Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const std::filesystem::path& folder, QString& reason) {
    const QString path = QString::fromStdString((folder / instance::kSocketFileName).string());
    QLocalServer::removeServer(path);
    if (!server_.listen(path)) {
        reason = server_.errorString();
        return false;
    }
    return true;
}

void InstanceServer::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
        timeout->start(kReadTimeoutMilliseconds);

        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, timeout, received] {
            // Read no more than one message may hold, plus one byte to see it overflow.
            const qint64 room =
                static_cast<qint64>(instance::kMaximumMessageBytes) + 1 - received->size();
            received->append(socket->read(room));
            if (received->size() > static_cast<qsizetype>(instance::kMaximumMessageBytes)) {
                socket->abort();
                return;
            }
            if (!received->endsWith("\n\n")) {
                return;
            }
            timeout->stop();
            const auto message =
                instance::decode(std::string_view(received->constData(), received->size()));
            if (!message) {
                socket->abort();
                return;
            }
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            handler_(*message);
        });
    }
}

}  // namespace lexmoor::app
