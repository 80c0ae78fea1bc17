#include "shell/views/ApplicationAppearance.h"

#include <QApplication>

#include "shell/AppState.h"

namespace lexmoor::app {

ApplicationAppearance::ApplicationAppearance(AppState& state, design::ColorSchemeSource& desktop,
                                             QObject* parent)
    : QObject(parent), state_(&state), desktop_(&desktop) {
    design::useApplicationStyle();
    connect(&state, &AppState::settingsChanged, this, &ApplicationAppearance::apply);
    connect(&desktop, &design::ColorSchemeSource::changed, this, &ApplicationAppearance::apply);
    apply();
}

design::ColorScheme ApplicationAppearance::current() const {
    const design::ColorScheme desktop =
        desktop_.isNull() ? design::ColorScheme::light : desktop_->current();
    return state_.isNull() ? desktop : design::schemeFor(state_->settings().appearance, desktop);
}

void ApplicationAppearance::apply() {
    const design::ColorScheme scheme = current();
    if (applied_ == scheme) {
        return;
    }
    applied_ = scheme;
    QApplication::setPalette(design::paletteFor(scheme));
}

}  // namespace lexmoor::app
