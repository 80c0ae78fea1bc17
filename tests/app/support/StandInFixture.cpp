#include "app/support/StandInFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <map>
#include <thread>

#include "app/AppStateHarness.h"
#include "app/support/ZoneAndLocale.h"
#include "service-client/AccountService.h"
#include "service-client/linux/CurlTransport.h"
#include "support/StandInClient.h"
#include "support/StandInService.h"

namespace lexmoor::testing {

namespace {

Date localIn(const std::string& zone, int year, int month, int day, int hour, int minute) {
    const QDateTime time(QDate(year, month, day), QTime(hour, minute),
                         QTimeZone(QByteArray::fromStdString(zone)));
    return Date(static_cast<double>(time.toSecsSinceEpoch()));
}

std::optional<std::string> stringAt(const HTTPResponse& response, const char* key) {
    try {
        const json::Value body = json::parse(response.data);
        if (body.is_object() && body.contains(key) && body[key].is_string()) {
            return body[key].get<std::string>();
        }
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

struct StandInFixture::Parts {
    explicit Parts(Options chosen)
        : options(std::move(chosen)), zone(options.timeZone, options.locale) {}

    Options options;
    ZoneAndLocale zone;
    StandInService standIn;
    AppStateHarness harness;
    Writer ann;
    Writer bob;
};

StandInFixture::StandInFixture() : StandInFixture(Options{}) {}

StandInFixture::StandInFixture(Options options)
    : parts_(std::make_unique<Parts>(std::move(options))) {
    StandInService& standIn = parts_->standIn;
    AppStateHarness& harness = parts_->harness;
    harness.clock->set(localIn(parts_->options.timeZone, 2025, 3, 12, 9, 30));
    harness.accountTransport = nullptr;
    app::AppState::Environment environment = harness.makeEnvironment();
    environment.configuration = PlatformConfiguration{standIn.baseURL(), "1.0"};
    environment.accountTransport = std::make_shared<CurlTransport>();
    harness.state = std::make_unique<app::AppState>(std::move(environment));
    app::AppState& state = *harness.state;
    state.start();
    settle();

    // Ann signs in as the writer would: the state asks for a code, her browser approves it
    // through the form, the state's next poll takes the token.
    state.beginDeviceSignIn();
    settle();
    const std::optional<DeviceAuthorization> authorization = state.deviceAuthorization();
    if (!authorization) {
        ADD_FAILURE() << "no sign-in code: " << state.deviceSignInError().value_or("");
        return;
    }
    const HTTPResponse decided = sendRaw(
        standIn, "POST", "/device",
        "user_code=" + authorization->userCode + "&email=ann%40example.com&decision=approve",
        {{"Content-Type", "application/x-www-form-urlencoded"}});
    if (decided.statusCode != 200) {
        ADD_FAILURE() << "the approval form answered " << decided.statusCode;
        return;
    }
    standIn.clock().advance(authorization->interval);
    harness.scheduler->advance(static_cast<double>(authorization->interval));
    settle();
    if (!state.accountState().isSignedIn()) {
        ADD_FAILURE() << "ann is not signed in: " << state.deviceSignInError().value_or("");
        return;
    }
    Writer& ann = parts_->ann;
    ann.userID = state.accountState().user()->id;
    ann.email = "ann@example.com";
    ann.token = harness.secrets->string(AccountService::kTokenKey).value_or("");
    ann.username = "ann";
    ann.displayName = "Ann Reader";
    send(&ann, "POST", "/v1/me/username", json::Value{{"username", ann.username}});
    send(&ann, "PATCH", "/v1/me/profile", json::Value{{"display_name", ann.displayName}});
    state.refreshCommunityProfile();
    settle();
    if (!state.myProfile() || state.myProfile()->username != ann.username) {
        ADD_FAILURE() << "ann's profile did not reach the state";
    }

    parts_->bob = makeWriter("bob@example.com", "bob", "Bob Stone");
    standIn.clearRequests();
    // The sign-in page the state opened is the setup's, not the test's.
    harness.urlOpener->opened.clear();
}

StandInFixture::~StandInFixture() {
    // Windows a test closed are deleted later: delete them now, while the state they read is
    // alive, so none outlives it and takes the next test's events (a switch of scheme).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A held request would keep the state's request thread, and its shutdown, waiting.
    parts_->standIn.releaseAll();
    AppStateHarness& harness = parts_->harness;
    if (harness.state) {
        harness.state->shutdown();
        harness.state.reset();
    }
    harness.main->runAll();
    QCoreApplication::processEvents();
}

StandInFixture::Writer StandInFixture::makeWriter(const std::string& email,
                                                  const std::string& username,
                                                  const std::string& displayName) {
    StandInService& standIn = parts_->standIn;
    Writer writer;
    writer.email = email;
    writer.username = username;
    writer.displayName = displayName;
    const HTTPResponse started =
        send(nullptr, "POST", "/v1/auth/device/start", json::Value{{"client_name", "Test"}});
    const std::optional<std::string> deviceCode = stringAt(started, "device_code");
    const std::optional<std::string> userCode = stringAt(started, "user_code");
    if (!deviceCode || !userCode) {
        ADD_FAILURE() << "no device code for " << username << ": " << started.data;
        return writer;
    }
    std::string encodedEmail;
    for (const char c : email) {
        encodedEmail += c == '@' ? std::string("%40") : std::string(1, c);
    }
    sendRaw(standIn, "POST", "/device",
            "user_code=" + *userCode + "&email=" + encodedEmail + "&decision=approve",
            {{"Content-Type", "application/x-www-form-urlencoded"}});
    const HTTPResponse token =
        send(nullptr, "POST", "/v1/auth/device/token", json::Value{{"device_code", *deviceCode}});
    writer.token = stringAt(token, "token").value_or("");
    if (writer.token.empty()) {
        ADD_FAILURE() << "no token for " << username << ": " << token.data;
        return writer;
    }
    writer.userID =
        serviceText("SELECT id FROM users WHERE email = ?;", {SQLValue::text(email)}).value_or("");
    send(&writer, "POST", "/v1/me/username", json::Value{{"username", username}});
    send(&writer, "PATCH", "/v1/me/profile", json::Value{{"display_name", displayName}});
    return writer;
}

HTTPResponse StandInFixture::send(const Writer* writer, const std::string& method,
                                  const std::string& target,
                                  const std::optional<json::Value>& body) const {
    std::map<std::string, std::string> headers;
    if (writer != nullptr) {
        headers["Authorization"] = "Bearer " + writer->token;
    }
    std::optional<std::string> text;
    if (body) {
        headers["Content-Type"] = "application/json";
        text = json::dump(*body);
    }
    return sendRaw(parts_->standIn, method, target, std::move(text), std::move(headers));
}

std::string StandInFixture::postAs(const Writer& writer, const std::string& title,
                                   const std::string& html, const std::string& visibility) {
    const HTTPResponse response =
        send(&writer, "POST", "/v1/me/posts",
             json::Value{{"title", title}, {"body", html}, {"visibility", visibility}});
    try {
        const json::Value body = json::parse(response.data);
        if (response.statusCode == 201 && body.contains("post")) {
            return body["post"]["id"].get<std::string>();
        }
    } catch (...) {
    }
    ADD_FAILURE() << "the stand-in refused the post: " << response.statusCode << " "
                  << response.data;
    return {};
}

std::optional<std::string> StandInFixture::serviceText(
    const std::string& sql, const std::vector<SQLValue>& parameters) const {
    const std::optional<SQLValue> value = parts_->standIn.database().scalar(sql, parameters);
    return value ? value->stringValue() : std::nullopt;
}

std::int64_t StandInFixture::serviceCount(const std::string& sql,
                                          const std::vector<SQLValue>& parameters) const {
    const std::optional<SQLValue> value = parts_->standIn.database().scalar(sql, parameters);
    return value ? value->int64Value().value_or(-1) : -1;
}

void StandInFixture::settle() {
    AppStateHarness& harness = parts_->harness;
    int quietRounds = 0;
    for (int round = 0; round < 200; ++round) {
        if (harness.state) {
            harness.state->waitForRequestsForTesting();
        }
        std::size_t ran = harness.queue->advance(0) + harness.main->runAll();
        // Replies through QFuture::then arrive as posted events.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        ran += harness.main->runAll();
        const bool calling = harness.state && harness.state->requestsInFlightForTesting() > 0;
        quietRounds = ran == 0 && !calling ? quietRounds + 1 : 0;
        if (quietRounds == 2) {
            return;
        }
    }
    ADD_FAILURE() << "the stand-in fixture never settled";
}

void StandInFixture::processEvents() {
    AppStateHarness& harness = parts_->harness;
    for (int round = 0; round < 3; ++round) {
        harness.queue->advance(0);
        harness.main->runAll();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool StandInFixture::waitUntil(const std::function<bool()>& condition,
                               std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        processEvents();
        std::this_thread::yield();
    }
    return true;
}

app::AppState& StandInFixture::state() const {
    return *parts_->harness.state;
}
AppContainer& StandInFixture::container() const {
    return state().container();
}
AppStateHarness& StandInFixture::harness() const {
    return parts_->harness;
}
StandInService& StandInFixture::standIn() const {
    return parts_->standIn;
}
fakes::FakeUrlOpener& StandInFixture::urlOpener() const {
    return *parts_->harness.urlOpener;
}
MutableDateProvider& StandInFixture::clock() const {
    return *parts_->harness.clock;
}
fakes::RecordingDatabase& StandInFixture::database() const {
    return dynamic_cast<fakes::RecordingDatabase&>(*container().database());
}
const StandInFixture::Writer& StandInFixture::ann() const {
    return parts_->ann;
}
const StandInFixture::Writer& StandInFixture::bob() const {
    return parts_->bob;
}

}  // namespace lexmoor::testing
