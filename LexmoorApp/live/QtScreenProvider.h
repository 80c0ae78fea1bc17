#pragma once

#include "live/ScreenProviding.h"

class QScreen;

namespace lexmoor::app {

// The application's screens, through QGuiApplication: any screen added, removed or changed, or
// a new primary screen, is one screensChanged. Made after the QApplication.
class QtScreenProvider final : public ScreenProviding {
    Q_OBJECT

  public:
    explicit QtScreenProvider(QObject* parent = nullptr);

    std::optional<ScreenArea> primaryScreen() const override;
    std::vector<QRect> availableAreas() const override;

  private:
    void watch(QScreen* screen);
};

}  // namespace lexmoor::app
