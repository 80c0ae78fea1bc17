#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <optional>
#include <string>

#include "app/CommunityHarness.h"
#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ZoneAndLocale.h"

namespace lexmoor::testing {

// The community screens over the service as a script: New York, en_US, the state signed in
// as "acct-1" (or signed out) with its data scope active. Answers are set before start().
struct CommunityScriptedHub {
    explicit CommunityScriptedHub(std::optional<std::string> user = "acct-1")
        : service(harness, std::move(user)) {
        qtTestApplication();
    }

    app::AppState& start() {
        app::AppState& made = harness.make();
        made.start();
        settle();
        return made;
    }
    app::AppState& state() const { return *harness.state; }

    // Service calls, main-thread work and Qt events (replies through QFuture::then, deferred
    // shows) until nothing is left.
    void settle() {
        for (int round = 0; round < 20; ++round) {
            harness.settle();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            if (harness.state == nullptr || harness.state->requestsInFlightForTesting() == 0) {
                if (harness.main->runAll() == 0) {
                    QCoreApplication::processEvents();
                    return;
                }
            }
        }
    }

    // "GET /v1/x" for every request sent so far whose path starts with `prefix`.
    std::vector<std::string> sent(const std::string& prefix) const {
        std::vector<std::string> result;
        for (const HTTPRequest& request : harness.accountTransport->requests()) {
            const std::string path = ScriptedService::pathOf(request.url);
            if (path.starts_with(prefix)) {
                result.push_back(request.method + " " + path);
            }
        }
        return result;
    }

    ZoneAndLocale zone{"America/New_York", QStringLiteral("en_US")};
    AppStateHarness harness;
    ScriptedService service;
};

// The colour of the most opaque pixel of a label's picture: what a symbol is drawn in.
inline QColor inkOf(const QLabel& label) {
    return inkOf(label.pixmap().toImage());
}

inline bool near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace lexmoor::testing
