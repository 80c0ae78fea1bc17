#include "live/MenuBarLabel.h"

#include <QPixmap>
#include <cmath>
#include <cstdlib>

#include "design/Format.h"
#include "live/FlameMark.h"
#include "model/DurationFormatter.h"
#include "shell/AppState.h"

namespace lexmoor::app {

using design::Format;

QString MenuBarLabel::liveSessionText(const TrackingSnapshot& snapshot) {
    const QString duration =
        QString::fromStdString(DurationFormatter::short_(snapshot.currentSessionActiveSeconds));
    if (!snapshot.currentSessionNetWords) {
        return duration;
    }
    const std::int64_t words = *snapshot.currentSessionNetWords;
    QString count;
    if (words > 0) {
        count = QStringLiteral("+") + Format::compact(words);
    } else if (words == 0) {
        count = QStringLiteral("0");
    } else {
        // compact() writes its own minus sign in front.
        count = Format::compact(words);
    }
    return count + QStringLiteral(" · ") + duration;
}

std::optional<QString> MenuBarLabel::text(const UserSettings& settings,
                                          const TrackingSnapshot& snapshot) {
    if (!settings.menuBarShowsWordCount) {
        return std::nullopt;
    }
    if (snapshot.isSessionOpen()) {
        return liveSessionText(snapshot);
    }
    return Format::compact(snapshot.todayNetWords);
}

QIcon MenuBarLabel::icon(double intensity) {
    QIcon icon;
    for (const int side : kIconSizes) {
        icon.addPixmap(FlameMark::iconPixmap(intensity, side));
    }
    return icon;
}

MenuBarLabel::MenuBarLabel(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    connect(&state.tracking(), &TrackingModel::snapshotChanged, this, &MenuBarLabel::updateText);
    connect(&state, &AppState::settingsChanged, this, &MenuBarLabel::updateText);
    connect(&state.flame(), &FlameModel::stateChanged, this, [this] { updateIcon(false); });
    text_ = text(state.settings(), state.tracking().snapshot());
    updateIcon(true);
}

QString MenuBarLabel::toolTip() const {
    return text_.value_or(QStringLiteral("Quorvane"));
}

void MenuBarLabel::updateText() {
    std::optional<QString> next = text(state_.settings(), state_.tracking().snapshot());
    if (next == text_) {
        return;
    }
    text_ = std::move(next);
    Q_EMIT textChanged();
}

void MenuBarLabel::updateIcon(bool force) {
    const double intensity = state_.flame().state().intensity;
    if (!force && std::abs(intensity - drawnIntensity_) < kRedrawStep) {
        return;
    }
    drawnIntensity_ = intensity;
    icon_ = icon(intensity);
    if (!force) {
        Q_EMIT iconChanged();
    }
}

}  // namespace lexmoor::app
