#include "live/DockFlameController.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

#include "live/FlameMark.h"
#include "live/linux/X11WindowIcon.h"

namespace lexmoor::app {

namespace {

void setIcon(QWidget& window, const QIcon& icon) {
    // A null icon falls back to the application's; with none at all, the flame's last image
    // must be removed by hand.
    window.setWindowIcon(icon);
    if (icon.isNull() && QApplication::windowIcon().isNull()) {
        clearX11WindowIcon(window);
    }
}

}  // namespace

DockFlameController::DockFlameController()
    : sink_([this](const QIcon& icon) {
          if (!window_.isNull()) {
              setIcon(*window_, icon);
          }
      }) {}

DockFlameController::DockFlameController(Sink sink) : sink_(std::move(sink)) {}

void DockFlameController::update(const FlameState& state, bool dashboardOpen) {
    if (!dashboardOpen) {
        // No taskbar entry: nothing to draw into, and nothing changes.
        return;
    }
    if (state.isActive) {
        if (std::abs(state.intensity - lastIntensity_) < kMinimumChange) {
            return;
        }
        lastIntensity_ = state.intensity;
        showingFlame_ = true;
        apply(renderIcon(state.intensity));
        return;
    }
    if (!showingFlame_) {
        return;
    }
    lastIntensity_ = kNothingRendered;
    showingFlame_ = false;
    apply(QIcon());
}

void DockFlameController::reset() {
    lastIntensity_ = kNothingRendered;
    showingFlame_ = false;
    apply(QIcon());
}

void DockFlameController::attach(QWidget* window) {
    window_ = window;
    if (window != nullptr) {
        setIcon(*window, icon_);
    }
}

void DockFlameController::apply(const QIcon& icon) {
    icon_ = icon;
    if (sink_) {
        sink_(icon_);
    }
}

QImage DockFlameController::render(double intensity, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double tile = kTileSide * side / kImageSide;
    const double margin = (side - tile) / 2;
    FlameMark::paint(painter, QRectF(margin, margin, tile, tile), intensity,
                     FlameMark::Style::tile);
    return image;
}

QIcon DockFlameController::renderIcon(double intensity) {
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256, kImageSide}) {
        icon.addPixmap(QPixmap::fromImage(render(intensity, side)));
    }
    return icon;
}

}  // namespace lexmoor::app
