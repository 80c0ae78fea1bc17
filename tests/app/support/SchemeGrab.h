#pragma once

#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>

#include "app/support/Grab.h"
#include "design/ColorScheme.h"

namespace lexmoor::testing {

// Saves `widget` as `name`-light and `name`-dark, its palette set as the window sets the
// writer's chosen appearance, and gives it back its own palette afterwards.
inline void saveLightAndDark(QWidget& widget, const QString& name, QSize size = {1280, 900}) {
    const QPalette own = widget.palette();
    const bool ownSet = widget.testAttribute(Qt::WA_SetPalette);
    for (const bool dark : {false, true}) {
        widget.setPalette(dark ? app::design::darkPalette() : app::design::lightPalette());
        saveArtifact(grab(widget, size),
                     name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
    }
    widget.setPalette(ownSet ? own : QPalette());
}

}  // namespace lexmoor::testing
