#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>

#include "app/design/DesignTestSupport.h"
#include "design/ColorScheme.h"
#include "design/Theme.h"
#include "design/linux/PortalColorSchemeSource.h"
#include "fakes/FakeColorSchemeSource.h"
#include "platform/FakeBusService.h"
#include "platform/PlatformHarness.h"
#include "platform/Waiting.h"

namespace lexmoor::app::design {
namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
// The fake's own interface: the test asks it to announce a change, so the signal comes from
// the connection that owns the portal's name, as the real portal's does.
constexpr const char* kTestInterface = "org.quorvane.test.Portal";

// The desktop portal's Settings interface for the appearance's colour scheme. `Read` answers
// the value in a variant inside a variant, as the portal does.
class FakePortal {
  public:
    FakePortal(const std::string& bus, std::uint32_t scheme)
        : scheme_(scheme),
          service(bus, kPortal, kPath, [this](sd_bus_message* call) { return answer(call); }) {}

    std::atomic<std::uint32_t> scheme_;
    // A value of another type than "u" for Read, as a broken portal might send.
    std::atomic<bool> answerText{false};
    testing::FakeBusService service;

  private:
    int answer(sd_bus_message* call) {
        const char* member = sd_bus_message_get_member(call);
        if (std::strcmp(member, "Read") == 0) {
            const char* ns = nullptr;
            const char* key = nullptr;
            if (sd_bus_message_read(call, "ss", &ns, &key) < 0 ||
                std::strcmp(ns, "org.freedesktop.appearance") != 0 ||
                std::strcmp(key, "color-scheme") != 0) {
                return sd_bus_reply_method_errorf(call, "org.freedesktop.portal.Error.NotFound",
                                                  "no such setting");
            }
            sd_bus_message* reply = nullptr;
            sd_bus_message_new_method_return(call, &reply);
            sd_bus_message_open_container(reply, 'v', "v");
            if (answerText) {
                sd_bus_message_append(reply, "v", "s", "1");
            } else {
                sd_bus_message_append(reply, "v", "u", scheme_.load());
            }
            sd_bus_message_close_container(reply);
            const int sent = sd_bus_send(nullptr, reply, nullptr);
            sd_bus_message_unref(reply);
            return sent;
        }
        if (std::strcmp(member, "Announce") == 0) {
            sd_bus_emit_signal(sd_bus_message_get_bus(call), kPath,
                               "org.freedesktop.portal.Settings", "SettingChanged", "ssv",
                               "org.freedesktop.appearance", "color-scheme", "u", scheme_.load());
            // Another setting changing must not move the scheme.
            sd_bus_emit_signal(sd_bus_message_get_bus(call), kPath,
                               "org.freedesktop.portal.Settings", "SettingChanged", "ssv",
                               "org.freedesktop.appearance", "accent-color", "u", 1u);
            return sd_bus_reply_method_return(call, "");
        }
        return 0;
    }
};

// Has the fake portal announce its current value, and waits until `seen`.
bool announceUntil(QDBusConnection& connection, const std::function<bool()>& seen) {
    const QDBusMessage reply =
        connection.call(QDBusMessage::createMethodCall(kPortal, kPath, kTestInterface, "Announce"));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    const auto limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(testing::kGenerousTimeout).count();
    while (!seen()) {
        if (elapsed.elapsed() > limit) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

double windowLuminance() {
    QWidget window;
    return luminance(window.palette().color(QPalette::Window));
}

TEST(PortalColorScheme, ReadsThePreferenceOnlyOneIsDark) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::qtTestApplication();
    struct Case {
        std::uint32_t value;
        bool text;
        ColorScheme expected;
    };
    const Case cases[] = {{1, false, ColorScheme::dark},
                          {0, false, ColorScheme::light},
                          {2, false, ColorScheme::light},
                          {7, false, ColorScheme::light},
                          {1, true, ColorScheme::light}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value * 10 + c.text);
        FakePortal portal(bus, c.value);
        portal.answerText = c.text;
        ASSERT_TRUE(portal.service.ready());
        const QString name = QStringLiteral("portal-read-%1").arg(++round);
        {
            PortalColorSchemeSource source(
                QDBusConnection::connectToBus(QString::fromStdString(bus), name));
            EXPECT_EQ(source.current(), c.expected);
        }
        QDBusConnection::disconnectFromBus(name);
    }
}

TEST(PortalColorScheme, TheApplicationFollowsThePortalAndItsChanges) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::ScopedApplicationScheme restore(ColorScheme::light);
    FakePortal portal(bus, 1);
    ASSERT_TRUE(portal.service.ready());
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromStdString(bus), QStringLiteral("portal-follow"));
    {
        PortalColorSchemeSource source(connection);
        std::vector<ColorScheme> changes;
        QObject::connect(&source, &ColorSchemeSource::changed,
                         [&](ColorScheme scheme) { changes.push_back(scheme); });
        applyApplicationScheme(source);
        EXPECT_LT(windowLuminance(), 0.5);

        portal.scheme_ = 0;
        ASSERT_TRUE(
            announceUntil(connection, [&] { return source.current() == ColorScheme::light; }));
        EXPECT_GT(windowLuminance(), 0.5);

        portal.scheme_ = 1;
        ASSERT_TRUE(
            announceUntil(connection, [&] { return source.current() == ColorScheme::dark; }));
        EXPECT_LT(windowLuminance(), 0.5);
        // One change each time: the other setting's signal moved nothing.
        EXPECT_EQ(changes, (std::vector{ColorScheme::light, ColorScheme::dark}));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-follow"));
}

TEST(PortalColorScheme, WithoutAPortalTheSchemeIsLight) {
    LEXMOOR_REQUIRE_BUS(bus, sessionBus);
    testing::ScopedApplicationScheme restore(ColorScheme::dark);
    const QString name = QStringLiteral("portal-none");
    {
        PortalColorSchemeSource source(
            QDBusConnection::connectToBus(QString::fromStdString(bus), name));
        EXPECT_EQ(source.current(), ColorScheme::light);
        applyApplicationScheme(source);
        EXPECT_GT(windowLuminance(), 0.5);
    }
    QDBusConnection::disconnectFromBus(name);
    // No bus at all is no portal either.
    PortalColorSchemeSource unconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_EQ(unconnected.current(), ColorScheme::light);
}

TEST(ColorSchemes, TheAppearanceSettingOverridesTheDesktop) {
    const std::tuple<AppAppearance, ColorScheme, ColorScheme> cases[] = {
        {AppAppearance::system, ColorScheme::dark, ColorScheme::dark},
        {AppAppearance::system, ColorScheme::light, ColorScheme::light},
        {AppAppearance::light, ColorScheme::dark, ColorScheme::light},
        {AppAppearance::dark, ColorScheme::light, ColorScheme::dark},
    };
    for (const auto& [appearance, desktop, expected] : cases) {
        EXPECT_EQ(schemeFor(appearance, desktop), expected);
    }
}

TEST(ColorSchemes, SecondaryTextIsTheTextAtHalfStrengthAsARole) {
    for (const QPalette& palette : {lightPalette(), darkPalette()}) {
        QColor expected = palette.color(QPalette::WindowText);
        expected.setAlphaF(0.5f);
        EXPECT_EQ(Theme::secondaryText(palette), expected);
        EXPECT_EQ(palette.color(QPalette::PlaceholderText), expected);
    }
    EXPECT_LT(luminance(darkPalette().color(QPalette::Window)), 0.5);
    EXPECT_GT(luminance(lightPalette().color(QPalette::Window)), 0.5);
}

TEST(ColorSchemes, ApplyingAFakeSourceFollowsIt) {
    testing::ScopedApplicationScheme restore(ColorScheme::light);
    testing::FakeColorSchemeSource source(ColorScheme::light);
    applyApplicationScheme(source);
    EXPECT_GT(windowLuminance(), 0.5);
    source.set(ColorScheme::dark);
    EXPECT_LT(windowLuminance(), 0.5);
}

}  // namespace
}  // namespace lexmoor::app::design
