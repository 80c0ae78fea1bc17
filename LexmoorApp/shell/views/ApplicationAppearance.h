#pragma once

#include <QObject>
#include <QPointer>
#include <optional>

#include "design/ColorScheme.h"

namespace lexmoor::app {

class AppState;

// The scheme of every window the application opens: the writer's appearance setting over the
// desktop's preference, as the application's palette. Windows that set no palette of their own
// (the menu bar and its menus, the tray's popover and menu, file dialogs, message boxes) take
// it, and all of them follow a switch while shown. Puts the application on the Fusion style,
// which draws every control from the palette. Main thread only; needs a QApplication.
class ApplicationAppearance final : public QObject {
    Q_OBJECT

  public:
    ApplicationAppearance(AppState& state, design::ColorSchemeSource& desktop,
                          QObject* parent = nullptr);

    design::ColorScheme current() const;

  private:
    void apply();

    QPointer<AppState> state_;
    QPointer<design::ColorSchemeSource> desktop_;
    // What the palette was last set for: settings change often, a palette change reaches every
    // widget, so the palette is set only when the scheme moves.
    std::optional<design::ColorScheme> applied_;
};

}  // namespace lexmoor::app
