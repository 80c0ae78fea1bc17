#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "community/CommunityChallenge.h"
#include "screens/ScreenModel.h"

namespace lexmoor::app::screens {

// The community hub's state and actions. The cards draw AppState's published community fields
// directly and follow their signals; this model starts the hub's loads, runs its buttons and
// tells when the local community file may have changed, which no published field reports.
//
// Main thread only, like AppState. Replies that arrive after the hub is gone (it is deleted
// when the writer leaves the section) reach nothing here.
class CommunityModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit CommunityModel(AppState& state, QObject* parent = nullptr);
    ~CommunityModel() override;

    // The hub came on screen: the own profile, the notifications and the global goal load,
    // each once the previous has answered (a later appearance starts the chain afresh and the
    // older one stops), and, signed in, the challenges and duos reload.
    void appeared();
    // How many load chains have started; for tests.
    std::uint64_t loadSequences() const { return sequence_; }

    bool isSignedIn() const;

    // --- Bell ---

    bool showingNotifications() const { return showingNotifications_; }
    // The sheet closed: nothing else runs.
    void setShowingNotifications(bool showing);
    // Opens the sheet and marks everything read; the marking finishes even when the sheet is
    // closed at once.
    void pressBell();

    // --- Sharing ---

    // Sharing on through the settings path, then one more publication. A failed save leaves
    // its text in the alert and sharing off.
    void enableSharing();
    // Sharing off through the settings path; once that is stored, the own profile leaves the
    // local community file. Nothing is sent to the service.
    void stopSharing();

    // --- Challenges ---

    void setChallengeJoined(const CommunityChallenge& challenge, bool joined);

    // --- Duos ---

    const QString& duoUsername() const { return duoUsername_; }
    void setDuoUsername(const QString& username);
    // The field without horizontal white space (space separators and tabs) at either end;
    // line breaks and inner spaces stay.
    static QString trimmedUsername(const QString& username);
    bool canInvite() const { return !trimmedUsername(duoUsername_).isEmpty(); }
    // Invites the trimmed name; the field empties only when the invitation went out.
    void invite();
    // Accept or decline, and end: the service's answer and any error are dropped, then the
    // duos reload.
    void respondDuo(const std::string& id, bool accept);
    void endDuo(const std::string& id);

    void openProfile(const std::optional<std::string>& username);

  Q_SIGNALS:
    // The local community file may hold something else now: after "Stop sharing", a local
    // write of the publication, a settings change or a scope switch. Cards over that file read
    // it again here, never while painting.
    void localCommunityChanged();
    void showingNotificationsChanged();
    void duoUsernameChanged();

  protected:
    // The cards read the state's published fields; nothing is read from the store here.
    void load() override {}

  private:
    void refreshServiceCards();
    void followAccount();

    // Main thread only.
    std::uint64_t sequence_ = 0;
    bool showingNotifications_ = false;
    QString duoUsername_;
    bool wasSignedIn_ = false;
};

}  // namespace lexmoor::app::screens
