#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/AdapterType.h"
#include "model/Date.h"
#include "model/Milestone.h"
#include "model/TrackingMode.h"
#include "model/WritingApplication.h"
#include "screens/ScreenModel.h"

namespace lexmoor::app::settings {

// The pages of the flow, in their order; the flow shows each in turn, skipping the Word and
// Pages page where those applications do not run.
enum class OnboardingPage { welcome, applications, mode, word, project, done };

// One application the writing-applications step offers: a recorded one, or an installed known
// one not recorded yet, which switching on records.
struct OnboardingApplication {
    // The recorded row's id; empty while not recorded.
    std::string id;
    std::string bundleIdentifier;
    std::string displayName;
    AdapterType adapterType = AdapterType::generic;
    // The ids of the other rows an earlier version left for the same installed editor, which
    // no window meets (installedApplicationRows): listed as this one, selected with it.
    std::vector<std::string> twinIDs{};

    bool isRecorded() const { return !id.empty(); }
    // Word, Pages and Google Docs report an exact word count; the rest time and focus only.
    bool exactCount() const { return supportsWordCount(adapterType); }
};

struct OnboardingData {
    // Every recorded application but a disconnected Google Docs and a row an installed
    // editor's windows never meet (a twin, one of two rows for one editor beside the one its
    // windows meet: folded into that one, or into the installed editor's entry), and the
    // installed known ones whose windows meet no row yet, in one order: the exact-count ones
    // first, each group by name. So an installed row keeps its place when switching it on
    // records it. Every installed editor the menus show is folded, known or not.
    std::vector<OnboardingApplication> applications;
    // The selected Word and Pages applications, in the order of the selection.
    std::vector<std::string> automationNames;
};

// The first-run flow: the step machine, the first project's fields and every write the steps
// make. Each choice is saved the moment it is made through AppState::changeSettings(); only
// "Get Started" completes the onboarding. Lives as long as one presentation, so a new one
// starts at the welcome with empty fields.
//
// The lists are read by its loads (on the data version and the settings), never while
// drawing; the selection is read from the published settings.
class OnboardingModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    static constexpr int kPageCount = 6;

    // `wordStep`: whether the flow offers the Word and Pages integration. Neither runs on
    // Linux, so there the flow has five steps and goes from the mode to the first project.
    explicit OnboardingModel(AppState& state, QObject* parent = nullptr, bool wordStep = false);

    const OnboardingData& data() const { return data_; }

    // --- Steps ---

    int step() const { return step_; }
    int stepCount() const { return static_cast<int>(pages_.size()); }
    // The page the current step shows (steps past the last show the ready page).
    OnboardingPage page() const;
    // The step that shows `page`, or -1 when the flow skips it.
    int stepOf(OnboardingPage page) const;
    // "Step 3 of 6".
    QString counterText() const;
    // "Get Started" on the last step, "Continue" before it.
    QString forwardTitle() const;
    bool offersBack() const { return step_ >= 1; }
    // The footer's forward button: the project step creates the project, the last step
    // completes the onboarding, every other one moves on.
    void forward();
    void back();
    // Moves on by one, never past the last step (the word step's own "Continue").
    void advance();

    // --- Step 1: applications and Google Docs ---

    bool isSelected(const std::string& applicationID) const;
    // Whether the listed application or one of its twins is selected: its switch shows on.
    bool isSelected(const OnboardingApplication& application) const;
    // On appends the identifier unless present; off removes every occurrence. Saves always.
    void setSelected(const std::string& applicationID, bool selected);
    // A listed application's switch: a recorded one as setSelected(), its twins with it; an
    // installed one is recorded (or its earlier record enabled) and selected when switched on,
    // and its twins with it.
    void setApplicationSelected(const OnboardingApplication& application, bool selected);
    void requestPairing();
    // The set-up page of the Google Docs add-on in the browser.
    void openGoogleDocsSetup();

    // --- Step 2: tracking mode ---

    void setTrackingMode(TrackingMode mode);

    // --- Step 3: Word and Pages ---

    // "Quorvane asks Pages and Microsoft Word …", or why there is nothing to grant here.
    QString wordStepBody() const;
    bool offersAutomation() const { return !data_.automationNames.empty(); }
    void grantAutomation();

    // --- Step 4: first project ---

    const QString& projectTitle() const { return projectTitle_; }
    void setProjectTitle(const QString& title) { projectTitle_ = title; }
    const QString& projectTarget() const { return projectTarget_; }
    void setProjectTarget(const QString& target) { projectTarget_ = target; }
    Date projectDeadline() const { return projectDeadline_; }
    void setProjectDeadline(Date deadline) { projectDeadline_ = deadline; }
    // The picker shows the local day; picking another keeps the time of day.
    QDate deadlineDay() const;
    void setDeadlineDay(const QDate& day);
    bool hasDeadline() const { return hasDeadline_; }
    void setHasDeadline(bool on) { hasDeadline_ = on; }
    // Whether the target is a count, as the word-count field reads one ("12,000" too), or empty
    // (no target).
    bool projectTargetReads() const;
    // Creates the project (without a name: skips) and moves on to the ready step either way,
    // unless the target is no count: then nothing is made, the step stays, and
    // projectTargetRefused() is emitted. A target typed without a name is not dropped by the
    // skip: the step stays and projectTitleMissing() is emitted (once the project is made, a
    // cleared name leaves it as it is and goes on).
    // Back at this step and on again, the project made before is edited instead: its name,
    // target and deadline follow the fields, and it stays the current one. One presentation
    // makes one project.
    void createProject();
    // The project this presentation made, while it is still stored as far as the flow knows.
    const std::optional<std::string>& createdProjectID() const { return createdProjectID_; }

    // Spaces and tabs off both ends; line breaks stay.
    static QString trimmedSpacesAndTabs(const QString& text);
    // An optional sign and decimal digits, grouped or not by thousands separators, within 64
    // bits; anything else is no target.
    static std::optional<std::int64_t> parseTarget(const QString& text);

  Q_SIGNALS:
    void stepChanged();
    void projectTargetRefused();
    void projectTitleMissing();

  protected:
    void load() override;

  private:
    void setStep(int step);
    // The fields as the project to store: the trimmed name (empty: none), the parsed target,
    // the deadline when on.
    struct ProjectFields {
        QString title;
        std::optional<std::int64_t> target;
        std::optional<Date> deadline;
    };
    ProjectFields projectFields() const;
    void makeProject(const ProjectFields& fields);
    // Brings the project made before to the fields; false when it is no longer stored.
    bool editProject(const std::string& projectID, const ProjectFields& fields);
    // One settings write for all of them.
    void setSelected(std::span<const std::string> applicationIDs, bool selected);

    OnboardingData data_;
    int step_ = 0;
    // Fixed for the presentation.
    const std::vector<OnboardingPage> pages_;
    QString projectTitle_;
    QString projectTarget_;
    Date projectDeadline_;
    bool hasDeadline_ = false;
    // The project made by "Continue" on the project step, and the milestones made with it
    // (none when unread): a later target replaces them only while they are still exactly these.
    std::optional<std::string> createdProjectID_;
    std::optional<std::vector<Milestone>> createdMilestones_;
};

}  // namespace lexmoor::app::settings
