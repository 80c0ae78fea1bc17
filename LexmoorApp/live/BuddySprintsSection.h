#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "community/BuddySprint.h"
#include "design/Glass.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;

namespace lexmoor::app {

class AppState;

namespace design {
class BrandButton;
}

// The sprint page's card of sprints agreed with another writer: invite one by username for a
// start time and a length, answer invitations, start the local sprint of an agreed one and mark
// one's own part done, and the count of completed ones. It shows only while signed in and asks
// for the list each time it appears; its rows are rebuilt when the list changes.
//
// A control whose call is under way stays disabled until that call's answer is in: Invite until
// the invitation is answered, Accept, Decline and Mark done until their row's refresh returns,
// so a double click sends one request. Replies that arrive after the card is gone still reach
// the state, never the card. Main thread only.
class BuddySprintsSection final : public design::GlassSurface {
    Q_OBJECT

  public:
    static constexpr int kDefaultMinutes = 25;
    static constexpr int kShortestMinutes = 5;
    static constexpr int kLongestMinutes = 120;
    static constexpr int kMinutesStep = 5;
    // How far ahead of now a new card proposes to start.
    static constexpr double kStartLead = 600;

    explicit BuddySprintsSection(AppState& state, QWidget* parent = nullptr);

    // "Inkwell invited you".
    static QString invitationText(const BuddySprint& sprint);
    // "Mar 12 · 9:40 AM · 25 min": the day, the time and the whole minutes of the length.
    static QString plannedLine(const BuddySprint& sprint);
    // "you done · Inkwell pending".
    static QString progressText(const BuddySprint& sprint);
    // "3 synchronized sprints completed"; none below 1.
    static std::optional<QString> completedText(std::optional<std::int64_t> completed);
    // The local sprint an agreed length starts: at least a minute, else whole minutes.
    static double localSprintSeconds(std::int64_t durationSeconds);

    // The controls' actions, as their buttons run them.
    void invite();
    void respond(const BuddySprint& sprint, bool accept);
    void complete(const BuddySprint& sprint);
    void startLocalSprint(const BuddySprint& sprint);

    QLineEdit& usernameField() const { return *username_; }
    QDateTimeEdit& startEdit() const { return *start_; }
    QSpinBox& lengthStepper() const { return *length_; }
    design::BrandButton& inviteButton() const { return *invite_; }
    bool isInviting() const { return inviting_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool signedIn() const;
    void followAccount();
    void updateInviteButton();
    void rebuildRows();
    void updateCount();
    QWidget* incomingRow(const BuddySprint& sprint);
    QWidget* plannedRow(const BuddySprint& sprint);

    QPointer<AppState> state_;
    QLineEdit* username_;
    QDateTimeEdit* start_;
    QSpinBox* length_;
    design::BrandButton* invite_;
    QVBoxLayout* rows_;
    QLabel* count_;
    QWidget* countRow_;
    // An invitation of this card is on its way.
    bool inviting_ = false;
    // Sprints whose answer or completion is under way, by id, until their refresh returns.
    std::set<std::string> busy_;
};

}  // namespace lexmoor::app
