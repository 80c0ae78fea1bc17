#include "live/MenuBarLabel.h"

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "design/Format.h"
#include "live/FlameMark.h"
#include "model/DurationFormatter.h"
#include "model/Numeric.h"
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

std::optional<QString> MenuBarLabel::spokenText(const UserSettings& settings,
                                                const TrackingSnapshot& snapshot) {
    if (!settings.menuBarShowsWordCount) {
        return std::nullopt;
    }
    const auto words = [](std::int64_t count) {
        return Format::noun(count, QStringLiteral("word"), QStringLiteral("words"));
    };
    if (!snapshot.isSessionOpen()) {
        return Format::counted(snapshot.todayNetWords, QStringLiteral("word"),
                               QStringLiteral("words")) +
               QStringLiteral(" today");
    }
    const QString duration =
        QString::fromStdString(DurationFormatter::short_(snapshot.currentSessionActiveSeconds));
    if (!snapshot.currentSessionNetWords) {
        return duration + QStringLiteral(" this session");
    }
    const std::int64_t net = *snapshot.currentSessionNetWords;
    const QString count = (net > 0 ? QStringLiteral("+") : QString()) + Format::int_(net);
    return count + QLatin1Char(' ') + words(net) + QStringLiteral(" in ") + duration +
           QStringLiteral(" this session");
}

QString MenuBarLabel::toolTipText(const UserSettings& settings, const TrackingSnapshot& snapshot,
                                  std::int64_t streak, const SprintSnapshot& sprint) {
    const std::optional<QString> spoken = spokenText(settings, snapshot);
    if (!spoken) {
        return QStringLiteral("Quorvane");
    }
    QString text = *spoken;
    if (streak > 0) {
        // The popover's wording, which stays the same for one day.
        text += QLatin1Char('\n') + Format::int_(streak) + QStringLiteral(" day streak");
    }
    if (sprint.isActive) {
        // Whole minutes, rounded up: the tip changes once a minute, not every second.
        const std::int64_t minutes =
            clampedInteger<std::int64_t>(std::ceil(std::max(0.0, sprint.remainingSeconds) / 60));
        text += QStringLiteral("\nSprint: ") + Format::int_(minutes) +
                QStringLiteral(" min left \u00b7 ") +
                (sprint.netWords >= 0 ? QStringLiteral("+") : QString()) +
                Format::counted(sprint.netWords, QStringLiteral("word"), QStringLiteral("words"));
    }
    return text;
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
    // The streak is read again on each refresh; the sprint's figures move with its snapshot.
    connect(&state, &AppState::dataVersionChanged, this, &MenuBarLabel::updateText);
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, &MenuBarLabel::updateText);
    connect(&state.flame(), &FlameModel::stateChanged, this, [this] { updateIcon(false); });
    text_ = text(state.settings(), state.tracking().snapshot());
    spoken_ = spokenText(state.settings(), state.tracking().snapshot());
    toolTip_ = toolTipText(state.settings(), state.tracking().snapshot(), state.cachedStreak(),
                           state.sprint().snapshot());
    updateIcon(true);
}

void MenuBarLabel::updateText() {
    const UserSettings& settings = state_.settings();
    const TrackingSnapshot& snapshot = state_.tracking().snapshot();
    std::optional<QString> next = text(settings, snapshot);
    std::optional<QString> spoken = spokenText(settings, snapshot);
    QString toolTip =
        toolTipText(settings, snapshot, state_.cachedStreak(), state_.sprint().snapshot());
    if (next == text_ && spoken == spoken_ && toolTip == toolTip_) {
        return;
    }
    text_ = std::move(next);
    spoken_ = std::move(spoken);
    toolTip_ = std::move(toolTip);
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
