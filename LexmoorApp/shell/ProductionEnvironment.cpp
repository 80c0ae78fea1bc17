#include "shell/ProductionEnvironment.h"

#include "live/QtScreenProvider.h"
#include "model/DateProviding.h"
#include "service-client/linux/CurlTransport.h"
#include "service-client/linux/KeychainSecretStore.h"
#include "services/linux/DBusNotificationSender.h"
#include "shell/QtMainThreadExecutor.h"
#include "shell/TimerScheduler.h"
#include "shell/linux/DesktopUrlOpener.h"
#include "shell/linux/X11WindowActivation.h"
#include "store/AppPaths.h"
#include "store/BundleValues.h"
#include "store/PreferencesStore.h"
#include "tracking/OwnApplication.h"
#include "tracking/linux/DBusNotificationProbe.h"
#include "tracking/linux/DesktopSettingsOpener.h"
#include "tracking/linux/FrontmostApplicationMonitor.h"
#include "tracking/linux/GlobalHotkey.h"
#include "tracking/linux/LinuxApplicationIdentityResolver.h"
#include "tracking/linux/SystemTrackingEngineFactory.h"
#include "tracking/linux/XScreenSaverIdleProvider.h"
#include "tracking/linux/XdgAutostartLoginItem.h"
#include "tracking/permissions/PermissionManager.h"
#include "tracking/scripting/ScriptRunner.h"

namespace lexmoor::app {

ProductionEnvironment makeProductionEnvironment(QObject* mainThreadContext) {
    CurlTransport::initializeGlobally();
    auto mainExecutor = std::make_shared<QtMainThreadExecutor>(mainThreadContext);
    auto resolver = LinuxApplicationIdentityResolver::makeSystem();
    // Forwarded launches raise the window at the launcher's time where the desktop is X11.
    auto dashboard = std::make_shared<DashboardWindowHost>(X11WindowActivation::forApplication());

    // The floating panels and the window icon's flame; the icon waits for the window.
    auto screens = std::make_shared<QtScreenProvider>();
    auto panelHints = PanelDesktopHints::forApplication();
    auto preferences = PreferencesStore::standard();
    auto scheduler = std::make_shared<TimerScheduler>();
    auto hud = std::make_shared<HUDController>(screens, panelHints, preferences, scheduler);
    auto island = std::make_shared<WritingIslandController>(screens, panelHints);
    auto iconFlame = std::make_shared<DockFlameController>();
    dashboard->setOnWindowMade([iconFlame](QWidget& window) { iconFlame->attach(&window); });

    PermissionManager::Dependencies permissions;
    permissions.mainExecutor = mainExecutor;
    permissions.scriptRunner = makeDefaultScriptRunner();
    permissions.notifications = std::make_shared<DBusNotificationProbe>();
    permissions.loginItem = XdgAutostartLoginItem::makeSystem();
    permissions.settings = DesktopSettingsOpener::makeSystem();

    AppState::Environment environment{
        .mainExecutor = mainExecutor,
        .container =
            AppContainer::Environment{
                .mainExecutor = mainExecutor,
                .engineFactory = std::make_shared<SystemTrackingEngineFactory>(),
                .makeFrontmostMonitor =
                    [resolver] { return std::make_shared<FrontmostApplicationMonitor>(resolver); },
                .notificationSender = std::make_shared<DBusNotificationSender>(),
            },
        // The process-wide instance, never deleted.
        .paths = std::shared_ptr<AppPaths>(std::shared_ptr<AppPaths>(), &AppPaths::shared()),
        .preferences = preferences,
        .configuration = PlatformConfiguration::fromBundle(BundleValues::fromBuild()),
        .accountTransport = std::make_shared<CurlTransport>(),
        .updateTransport = std::make_shared<CurlTransport>(),
        .secrets = std::make_shared<KeychainSecretStore>(std::string(kOwnBundleIdentifier)),
        .permissionProvider = PermissionManager::create(std::move(permissions)),
        .dateProvider = std::make_shared<SystemDateProvider>(),
        .registry = AdapterRegistry::shared(),
        .makeIdleProvider = [] { return std::make_shared<XScreenSaverIdleProvider>(); },
        .globalHotkey = std::make_shared<GlobalHotkey>(mainExecutor),
        .frontmostMonitor = std::make_shared<FrontmostApplicationMonitor>(resolver),
        .dashboardHost = dashboard,
        .windowIconFlame = iconFlame,
        .hud = hud,
        .writingIsland = island,
        .urlOpener = std::make_shared<DesktopUrlOpener>(),
        .scheduler = scheduler,
        .wrapDatabase = nullptr,
    };
    return ProductionEnvironment{std::move(environment), std::move(dashboard), std::move(hud),
                                 std::move(island)};
}

}  // namespace lexmoor::app
