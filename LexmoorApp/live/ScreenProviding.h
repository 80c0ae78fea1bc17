#pragma once

#include <QObject>
#include <QRect>
#include <optional>
#include <vector>

namespace lexmoor::app {

// A screen as the floating panels place themselves on it: its whole rectangle and the part
// that top panels, docks and other struts leave free, in the desktop's coordinates (y down).
struct ScreenArea {
    QRect geometry;
    QRect available;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The screens the floating panels stand on. The application's are QtScreenProvider's; tests
// plug screens in and out with a fake. Main thread only.
class ScreenProviding : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;

    // The primary screen; none while no screen is connected.
    virtual std::optional<ScreenArea> primaryScreen() const = 0;
    // The free area of every connected screen.
    virtual std::vector<QRect> availableAreas() const = 0;

  Q_SIGNALS:
    // Screens came or went, or one changed its size, arrangement or free area.
    void screensChanged();
};

}  // namespace lexmoor::app
