#include "screens/settings/OnboardingModel.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <span>

#include "model/LexmoorError.h"
#include "model/LocaleNumber.h"
#include "model/PermissionKind.h"
#include "model/ProjectType.h"
#include "model/TypedNumber.h"
#include "screens/settings/ApplicationsModel.h"
#include "services/ProjectService.h"
#include "shell/GoogleDocsApplication.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/StandingApplicationRow.h"

namespace lexmoor::app::settings {

namespace {

QString qtext(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

namespace {

std::vector<OnboardingPage> pagesFor(bool wordStep) {
    std::vector<OnboardingPage> pages{OnboardingPage::welcome, OnboardingPage::applications,
                                      OnboardingPage::mode};
    if (wordStep) {
        pages.push_back(OnboardingPage::word);
    }
    pages.push_back(OnboardingPage::project);
    pages.push_back(OnboardingPage::done);
    return pages;
}

}  // namespace

OnboardingModel::OnboardingModel(AppState& state, QObject* parent, bool wordStep)
    : ScreenModel(state, parent),
      pages_(pagesFor(wordStep)),
      projectDeadline_(state.container().dateProvider()->now()) {
    // A poll that finds documents (or none) records or marks the Google Docs row.
    connect(&state, &AppState::googleDocsDocumentsChanged, this, &ScreenModel::requestLoad);
}

OnboardingPage OnboardingModel::page() const {
    return pages_[static_cast<std::size_t>(std::clamp(step_, 0, stepCount() - 1))];
}

int OnboardingModel::stepOf(OnboardingPage page) const {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

// --- Steps ---

QString OnboardingModel::counterText() const {
    return QStringLiteral("Step %1 of %2").arg(step_ + 1).arg(stepCount());
}

QString OnboardingModel::forwardTitle() const {
    return step_ == stepCount() - 1 ? QStringLiteral("Get Started") : QStringLiteral("Continue");
}

void OnboardingModel::forward() {
    if (step_ == stepOf(OnboardingPage::project)) {
        createProject();
    } else if (step_ == stepCount() - 1) {
        // Lowers the presentation flag: the window closes the sheet.
        state().completeOnboarding();
    } else {
        advance();
    }
}

void OnboardingModel::back() {
    if (step_ >= 1) {
        setStep(step_ - 1);
    }
}

void OnboardingModel::advance() {
    setStep(std::min(step_ + 1, stepCount() - 1));
}

void OnboardingModel::setStep(int step) {
    step_ = step;
    Q_EMIT stepChanged();
}

// --- Step 1 ---

bool OnboardingModel::isSelected(const std::string& applicationID) const {
    const auto& ids = state().settings().selectedApplicationIDs;
    return std::find(ids.begin(), ids.end(), applicationID) != ids.end();
}

bool OnboardingModel::isSelected(const OnboardingApplication& application) const {
    return (application.isRecorded() && isSelected(application.id)) ||
           std::any_of(application.twinIDs.begin(), application.twinIDs.end(),
                       [this](const std::string& id) { return isSelected(id); });
}

void OnboardingModel::setSelected(const std::string& applicationID, bool selected) {
    setSelected(std::span(&applicationID, 1), selected);
}

void OnboardingModel::setSelected(std::span<const std::string> applicationIDs, bool selected) {
    state().changeSettings([&](UserSettings& settings) {
        auto& ids = settings.selectedApplicationIDs;
        for (const std::string& applicationID : applicationIDs) {
            if (selected) {
                if (std::find(ids.begin(), ids.end(), applicationID) == ids.end()) {
                    ids.push_back(applicationID);
                }
            } else {
                std::erase(ids, applicationID);
            }
        }
    });
}

void OnboardingModel::setApplicationSelected(const OnboardingApplication& application,
                                             bool selected) {
    // One write for the row and its twins: a twin left selected alone would keep the selection
    // non-empty while the switch shows off, and leave the other editors untracked.
    if (application.isRecorded()) {
        std::vector<std::string> ids = application.twinIDs;
        ids.insert(ids.begin(), application.id);
        setSelected(ids, selected);
        return;
    }
    if (!application.twinIDs.empty()) {
        setSelected(application.twinIDs, selected);
    }
    if (selected) {
        // As "Add Application…" does: a new row, or the earlier one switched on, then selected.
        recordApplication(state(),
                          ApplicationCandidate{.bundleIdentifier = application.bundleIdentifier,
                                               .displayName = application.displayName,
                                               .adapterType = application.adapterType});
        return;
    }
    // Switched off before the list was read again: the record just made is deselected.
    std::optional<WritingApplication> recorded;
    try {
        recorded = state().container().applicationRepository().findByBundleIdentifier(
            application.bundleIdentifier);
    } catch (const std::exception&) {
        // Unreadable: nothing to deselect.
    }
    if (recorded) {
        deselectApplication(state(), recorded->id);
    }
}

void OnboardingModel::openGoogleDocsSetup() {
    state().openGoogleDocsSetup();
}

void OnboardingModel::requestPairing() {
    state().requestGoogleDocsPairing();
}

// --- Step 2 ---

void OnboardingModel::setTrackingMode(TrackingMode mode) {
    state().changeSettings([mode](UserSettings& settings) { settings.trackingMode = mode; });
}

// --- Step 3 ---

QString OnboardingModel::wordStepBody() const {
    if (data_.automationNames.empty()) {
        return QStringLiteral(
            "Word and Pages do not run on Linux. Exact counts come from Google Docs (previous "
            "step).");
    }
    QStringList names;
    for (const std::string& name : data_.automationNames) {
        names << qtext(name);
    }
    return QStringLiteral("Quorvane asks ") + names.join(QStringLiteral(" and ")) +
           QStringLiteral(
               " for the active document and its exact word count. Your document text is never "
               "stored.");
}

void OnboardingModel::grantAutomation() {
    if (const auto& provider = state().permissionProvider()) {
        provider->request(PermissionKind::wordAutomation);
    }
    state().refreshPermissions();
}

// --- Step 4 ---

QString OnboardingModel::trimmedSpacesAndTabs(const QString& text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin])) {
        ++begin;
    }
    while (end > begin && blank(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

namespace {

text::TypedCount readTarget(const QString& text) {
    // As every word-count field reads it: where a comma is the decimal point, it is no grouping.
    const QLocale locale;
    return text::readTypedCountInLocale(text.toStdString(), locale.decimalPoint().toStdString(),
                                        locale.groupSeparator().toStdString());
}

}  // namespace

std::optional<std::int64_t> OnboardingModel::parseTarget(const QString& text) {
    return readTarget(text).count();
}

bool OnboardingModel::projectTargetReads() const {
    return readTarget(projectTarget_).countOrNothing();
}

QDate OnboardingModel::deadlineDay() const {
    return QDateTime::fromMSecsSinceEpoch(
               static_cast<qint64>(std::floor(projectDeadline_.secondsSince1970() * 1000)))
        .date();
}

void OnboardingModel::setDeadlineDay(const QDate& day) {
    const QDateTime old = QDateTime::fromMSecsSinceEpoch(
        static_cast<qint64>(std::floor(projectDeadline_.secondsSince1970() * 1000)));
    if (!day.isValid() || day == old.date()) {
        return;
    }
    const QDateTime moved(day, old.time());
    // Moved by whole milliseconds, so the fraction of the second stays.
    projectDeadline_ =
        projectDeadline_ +
        static_cast<double>(moved.toMSecsSinceEpoch() - old.toMSecsSinceEpoch()) / 1000.0;
}

OnboardingModel::ProjectFields OnboardingModel::projectFields() const {
    return ProjectFields{.title = trimmedSpacesAndTabs(projectTitle_),
                         .target = parseTarget(projectTarget_),
                         .deadline = hasDeadline_ ? std::optional(projectDeadline_) : std::nullopt};
}

void OnboardingModel::createProject() {
    const ProjectFields fields = projectFields();
    // Never a project without the target the writer typed, nor a skip that drops it: the step
    // stays, the field says why.
    if (!projectTargetReads()) {
        Q_EMIT projectTargetRefused();
        return;
    }
    if (fields.title.isEmpty()) {
        // A target typed for a project not made yet wants its name; a name cleared after the
        // project was made leaves that project as it is: it is never removed by going back and
        // on.
        if (!createdProjectID_ && !trimmedSpacesAndTabs(projectTarget_).isEmpty()) {
            Q_EMIT projectTitleMissing();
            return;
        }
        advance();
        return;
    }
    try {
        if (!createdProjectID_ || !editProject(*createdProjectID_, fields)) {
            makeProject(fields);
        }
    } catch (const LexmoorError& error) {
        state().setAlertMessage(error.errorDescription());
    } catch (const std::exception& error) {
        state().setAlertMessage(error.what());
    }
    setStep(step_ + 1);
}

void OnboardingModel::makeProject(const ProjectFields& fields) {
    ProjectService& projects = *state().container().projects();
    const Project project =
        projects.createProject(fields.title.toStdString(), ProjectType::novel, std::nullopt,
                               fields.target, 0, fields.deadline, true);
    createdProjectID_ = project.id;
    createdMilestones_.reset();
    try {
        createdMilestones_ = projects.milestonesForProject(project.id);
    } catch (const std::exception&) {
        // Unread, they count as changed: a later target leaves them alone.
    }
    // The engine's current project and the stored setting, as the projects screen does.
    state().setCurrentProject(project.id);
}

bool OnboardingModel::editProject(const std::string& projectID, const ProjectFields& fields) {
    ProjectService& projects = *state().container().projects();
    std::optional<Project> project = projects.project(projectID);
    if (!project) {
        // Deleted meanwhile: the next one is made afresh.
        createdProjectID_.reset();
        createdMilestones_.reset();
        return false;
    }
    const std::string title = fields.title.toStdString();
    const bool newTarget = project->targetWordCount != fields.target;
    if (project->title != title || newTarget || project->deadline != fields.deadline) {
        project->title = title;
        project->targetWordCount = fields.target;
        project->deadline = fields.deadline;
        std::optional<std::vector<Milestone>> milestones = createdMilestones_;
        state().container().database()->transaction([&] {
            projects.update(*project);
            // The milestones made for the old target would mark the wrong counts; while they
            // are untouched, the new target's own replace them, as a new project would get.
            if (newTarget && milestones &&
                projects.milestonesForProject(projectID) == *milestones) {
                for (const Milestone& milestone : *milestones) {
                    projects.deleteMilestone(milestone.id);
                }
                if (fields.target && *fields.target > 0) {
                    projects.createDefaultMilestones(*project, *fields.target);
                }
                // As stored, as the next comparison reads them.
                milestones = projects.milestonesForProject(projectID);
            }
        });
        createdMilestones_ = std::move(milestones);
    } else if (state().settings().currentProjectID == projectID) {
        return true;
    }
    // Current again, and every screen reads the edit.
    state().setCurrentProject(projectID);
    return true;
}

// --- Loading ---

void OnboardingModel::load() {
    OnboardingData data;
    std::vector<WritingApplication> recorded;
    try {
        recorded = state().container().applicationRepository().all();
    } catch (const std::exception&) {
        // An unreadable list shows as empty, installed editors too: switching one on would
        // record it beside rows that cannot be read, which a refresh of the list refuses.
        data_ = OnboardingData{};
        return;
    }
    // The known ones are offered even before they are recorded; every editor the menus show
    // (the listing has the former ids of each) is folded. The known ones come first.
    const std::vector<AdapterRegistry::InstalledApplication> known =
        AdapterRegistry::installedApplications();
    const std::vector<AdapterRegistry::InstalledApplication> installed =
        withListedApplications(known);
    // Of two rows an earlier version left for one installed editor, only the one its windows
    // meet is listed, standing for both: the other's switch would select a row the engine never
    // tracks. Both stay stored.
    const std::vector<ApplicationRows> rows = installedApplicationRows(recorded, installed);
    std::vector<std::vector<std::string>> twinsOfRow(recorded.size());
    std::vector<bool> twin(recorded.size(), false);
    std::map<std::string, std::vector<std::string>, std::less<>> twinsOfInstalled;
    for (std::size_t which = 0; which < installed.size(); ++which) {
        std::vector<std::string> ids;
        for (const WritingApplication* row : rows[which].twins) {
            twin[static_cast<std::size_t>(row - recorded.data())] = true;
            ids.push_back(row->id);
        }
        if (rows[which].standing != nullptr) {
            auto& into =
                twinsOfRow[static_cast<std::size_t>(rows[which].standing - recorded.data())];
            into.insert(into.end(), ids.begin(), ids.end());
        } else {
            twinsOfInstalled[installed[which].bundleIdentifier] = std::move(ids);
        }
    }
    std::map<std::string, const WritingApplication*, std::less<>> byID;
    for (std::size_t index = 0; index < recorded.size(); ++index) {
        const WritingApplication& application = recorded[index];
        byID.emplace(application.id, &application);
        // Offered again once the add-on reports documents, as the settings card does.
        if (isDisconnectedGoogleDocs(application) || twin[index]) {
            continue;
        }
        data.applications.push_back(
            OnboardingApplication{.id = application.id,
                                  .bundleIdentifier = application.bundleIdentifier,
                                  .displayName = application.displayName,
                                  .adapterType = application.adapterType,
                                  .twinIDs = std::move(twinsOfRow[index])});
    }

    // Installed applications whose windows meet no row yet: the known ones, browsers too, and
    // any other whose only rows are twins, listed in their place. Switching one on records it.
    for (std::size_t which = 0; which < installed.size(); ++which) {
        if (rows[which].standing != nullptr ||
            (which >= known.size() && rows[which].twins.empty())) {
            continue;
        }
        const AdapterRegistry::InstalledApplication& application = installed[which];
        data.applications.push_back(OnboardingApplication{
            .id = {},
            .bundleIdentifier = application.bundleIdentifier,
            .displayName = application.displayName,
            .adapterType = application.adapterType,
            .twinIDs = std::move(twinsOfInstalled[application.bundleIdentifier])});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(data.applications.begin(), data.applications.end(),
                     [&collator](const OnboardingApplication& a, const OnboardingApplication& b) {
                         if (a.exactCount() != b.exactCount()) {
                             return a.exactCount();
                         }
                         return collator.compare(qtext(a.displayName), qtext(b.displayName)) < 0;
                     });

    // The word step's names come from the same read: one query whatever the selection holds.
    for (const std::string& id : state().settings().selectedApplicationIDs) {
        const auto found = byID.find(id);
        if (found == byID.end()) {
            continue;
        }
        const AdapterType type = found->second->adapterType;
        if (type == AdapterType::word || type == AdapterType::pages) {
            data.automationNames.push_back(found->second->displayName);
        }
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::settings
