#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <optional>

#include "model/SprintSnapshot.h"
#include "model/UserSettings.h"
#include "tracking/TrackingSnapshot.h"

namespace lexmoor::app {

class AppState;

// The tray's face: the flame glyph as the icon and the label's text. A tray icon carries no
// text, so the tooltip and the menu's first line say in words what the text beside the flame
// would show: today's words or the open session's summary.
class MenuBarLabel final : public QObject {
    Q_OBJECT

  public:
    // The icon is drawn again only once the intensity has moved this far: every new pixmap
    // travels over D-Bus to the tray host.
    static constexpr double kRedrawStep = 0.03;
    // The sizes a tray may ask for.
    static constexpr int kIconSizes[] = {16, 22, 24, 32, 48};

    // "+1.2k · 12m": the signed compact net words (0 without a sign) and the active time, or
    // the time alone while the count is unknown.
    static QString liveSessionText(const TrackingSnapshot& snapshot);
    // The text beside the flame: the session summary while a session is open, else today's
    // compact net words; none when the settings turn the count off.
    static std::optional<QString> text(const UserSettings& settings,
                                       const TrackingSnapshot& snapshot);
    // The label in words, for the menu's first line: "1,234 words today", or while a session
    // is open "+1,234 words in 12m this session" ("12m this session" while the count is
    // unknown); none when the settings turn the count off.
    static std::optional<QString> spokenText(const UserSettings& settings,
                                             const TrackingSnapshot& snapshot);
    // The tool tip: the spoken text, then the streak ("3 day streak", from one day on) and
    // the running sprint ("Sprint: 12 min left · +250 words") on lines of their own; "Quorvane"
    // when the count is off.
    static QString toolTipText(const UserSettings& settings, const TrackingSnapshot& snapshot,
                               std::int64_t streak, const SprintSnapshot& sprint);
    // The flame glyph at every tray size.
    static QIcon icon(double intensity);

    explicit MenuBarLabel(AppState& state, QObject* parent = nullptr);

    const std::optional<QString>& currentText() const { return text_; }
    // The current spoken text, as the menu's first line shows it.
    const std::optional<QString>& currentSpokenText() const { return spoken_; }
    const QIcon& currentIcon() const { return icon_; }
    // The intensity the current icon was drawn with.
    double drawnIntensity() const { return drawnIntensity_; }
    // The current tool tip.
    QString toolTip() const { return toolTip_; }

  Q_SIGNALS:
    void textChanged();
    void iconChanged();

  private:
    void updateText();
    void updateIcon(bool force);

    AppState& state_;
    std::optional<QString> text_;
    std::optional<QString> spoken_;
    QString toolTip_;
    QIcon icon_;
    double drawnIntensity_ = -1;
};

}  // namespace lexmoor::app
