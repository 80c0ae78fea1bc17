#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "screens/settings/OnboardingModel.h"
#include "shell/AppState.h"
#include "shell/FilePicker.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace lexmoor::app::design {
class BrandButton;
class GlassSwitch;
class GlassToggle;
}  // namespace lexmoor::app::design

namespace lexmoor::app::settings {

class OnboardingModeRow;

struct OnboardingOptions {
    // Offer the Word and Pages step (see OnboardingModel).
    bool wordStep = false;
    // The file dialog behind "Add Application"'s "Other…"; absent: the desktop's.
    std::shared_ptr<FilePicker> files{};
};

// The first-run flow inside the onboarding dialog: its steps above a divider and the
// footer (Back, the step counter, the forward button). It keeps no settings of its own; its
// model writes every choice as it is made. Lists are drawn from the model's loads, the
// selection, the mode and the pairing code from the state's published values, so a repaint
// reads nothing. Controls carry object names for tests and accessibility. Tab walks a step as
// it reads, the list's rows in their place, and scrolls the control it reaches into sight.
class OnboardingView final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 620;
    static constexpr int kHeight = 520;

    explicit OnboardingView(AppState& state, QWidget* parent = nullptr,
                            OnboardingOptions options = {});

    OnboardingModel& model() const { return *model_; }
    QWidget* page(OnboardingPage page) const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Return that the focused control leaves (a switch, a mode, a one-line field) goes on, as
    // a desktop dialog's default button takes it.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* buildWelcome();
    QWidget* buildApplications();
    QWidget* buildMode();
    QWidget* buildWord();
    QWidget* buildProject();
    QWidget* buildDone();
    QWidget* buildGoogleDocs();

    // After every load: the lists and the word step's text.
    void render();
    // New rows for the listed applications, replacing the old ones.
    void rebuildApplicationRows();
    void followStep();
    // Gives the focus to the step just shown, as the writer moved to it.
    void focusStep();
    // The published selection and mode, without a load.
    void syncSelection();
    // The switches from the selection; `unrecordedToo` also switches off the rows whose
    // application is not recorded (after a load, when the list says so).
    void syncApplicationSwitches(bool unrecordedToo);
    // Of the tracking modes, only the chosen one is a Tab stop.
    void followChosenMode();
    // The controls in the window's focus chain in reading order, the modes among them.
    void applyReadingOrder();
    void syncPairing();

    // A row of the applications step and the application it stands for now: a row whose
    // application gets recorded keeps its place and its switch.
    struct ApplicationRow {
        design::GlassSwitch* toggle = nullptr;
        OnboardingApplication application;
    };

    QPointer<AppState> state_;
    std::shared_ptr<FilePicker> files_;
    OnboardingModel* model_;
    QStackedWidget* pages_ = nullptr;
    design::BrandButton* back_ = nullptr;
    QLabel* counter_ = nullptr;
    design::BrandButton* forward_ = nullptr;
    // The page the last step showed; none before the first.
    std::optional<OnboardingPage> shownPage_;

    // Step 1.
    QVBoxLayout* applicationList_ = nullptr;
    std::vector<ApplicationRow> applicationRows_;
    QLabel* noApplications_ = nullptr;
    // Offered when no known application is found.
    design::BrandButton* addApplication_ = nullptr;
    QWidget* applicationScroll_ = nullptr;
    QWidget* codeRow_ = nullptr;
    QLabel* code_ = nullptr;
    design::BrandButton* copyCode_ = nullptr;
    QLabel* codeNote_ = nullptr;
    design::BrandButton* connect_ = nullptr;
    QLabel* connectNote_ = nullptr;
    // Step 2.
    std::array<OnboardingModeRow*, 3> modeRows_{};
    // Step 3.
    QLabel* wordBody_ = nullptr;
    design::BrandButton* grant_ = nullptr;
    // Step 4.
    QLineEdit* projectTitle_ = nullptr;
    QLineEdit* projectTarget_ = nullptr;
    design::GlassToggle* deadlineToggle_ = nullptr;
    QDateEdit* deadline_ = nullptr;
    QWidget* deadlineRow_ = nullptr;
};

}  // namespace lexmoor::app::settings
