#include "live/QtScreenProvider.h"

#include <QGuiApplication>
#include <QScreen>

namespace lexmoor::app {

QtScreenProvider::QtScreenProvider(QObject* parent) : ScreenProviding(parent) {
    auto* application = qGuiApp;
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        Q_EMIT screensChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &ScreenProviding::screensChanged);
    connect(application, &QGuiApplication::primaryScreenChanged, this,
            &ScreenProviding::screensChanged);
}

void QtScreenProvider::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenProviding::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenProviding::screensChanged);
}

std::optional<ScreenArea> QtScreenProvider::primaryScreen() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return std::nullopt;
    }
    return ScreenArea{screen->geometry(), screen->availableGeometry()};
}

std::vector<QRect> QtScreenProvider::availableAreas() const {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

}  // namespace lexmoor::app
