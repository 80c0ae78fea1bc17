#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "live/LiveActions.h"
#include "shell/Scheduler.h"

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace lexmoor::app {

class AppState;
class FlameMarkView;
class HourlyBars;

namespace design {
class BrandButton;
}

// The quick view: a frameless 320-pixel popup with the brand and the live flame, an update
// offer, and behind the account gate either "Checking your account…", the sign-in prompt, or
// the day (figures, streak, hourly bars), the session controls, the sprint controls and the
// footer. Every control acts through LiveActions.
//
// The streak, the hourly values and the current project are read when the popover opens and
// when the data version changes while it is open, never while painting; the state line's
// one-second clock runs only while an open session is shown. Main thread only.
class MenuBarPopover final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 320;

    explicit MenuBarPopover(AppState& state, QWidget* parent = nullptr);
    ~MenuBarPopover() override;

    // Opens it with its top left corner near `anchor`, moved inside `available`.
    void popUpAt(const QRect& anchor, const QRect& available);
    // Where it would stand: below the anchor (above when there is no room), inside `available`.
    static QPoint placement(const QRect& anchor, QSize size, const QRect& available);

    // The state line's text at `secondsSince1970`.
    QString sessionStateText(double secondsSince1970) const;

    // For tests: the pieces as a user sees them.
    FlameMarkView& flameMark() const { return *flame_; }
    HourlyBars& hourlyBars() const { return *hourly_; }
    QComboBox& sessionTypePicker() const { return *picker_; }
    bool isStateLineTimerArmed() const { return stateLineTimer_ != 0; }

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where it was opened, so that a change of height keeps it against its anchor.
    std::optional<QRect> anchor_;
    QRect available_;

    void build();
    QWidget* buildHeader();
    QWidget* buildLoading();
    QWidget* buildSignedOut();
    QWidget* buildSignedIn();
    QWidget* buildToday();
    QWidget* buildSession();
    QWidget* buildSprint();
    QWidget* buildFooter();

    bool showsSignedIn() const;
    void updateGate();
    void updateUpdateRow();
    void updateFlame();
    void updateToday();
    void updateSession();
    void updateSprint();
    void updatePicker();
    void updateStateLine();
    // The day's reads: streak, hourly values, current project.
    void readData();
    void armStateLine();
    void disarmStateLine();
    // Runs `action`, then closes the popover (the window takes over).
    void closeAfter(void (LiveActions::*action)());

    AppState& state_;
    LiveActions actions_;

    FlameMarkView* flame_ = nullptr;
    QLabel* flameWord_ = nullptr;
    design::BrandButton* updateButton_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* signedOut_ = nullptr;
    QWidget* signedIn_ = nullptr;

    QLabel* todayWords_ = nullptr;
    QLabel* todayActive_ = nullptr;
    QLabel* todaySessions_ = nullptr;
    QLabel* streak_ = nullptr;
    HourlyBars* hourly_ = nullptr;

    QWidget* projectBox_ = nullptr;
    QLabel* projectTitle_ = nullptr;
    QWidget* openSession_ = nullptr;
    QLabel* stateLine_ = nullptr;
    QLabel* netWords_ = nullptr;
    design::BrandButton* pause_ = nullptr;
    design::BrandButton* resume_ = nullptr;
    QWidget* startControls_ = nullptr;
    QComboBox* picker_ = nullptr;

    QWidget* sprintActive_ = nullptr;
    QLabel* sprintClock_ = nullptr;
    QLabel* sprintWords_ = nullptr;
    QWidget* sprintPresets_ = nullptr;

    Scheduler::Handle stateLineTimer_ = 0;
    bool updatingPicker_ = false;
};

}  // namespace lexmoor::app
