#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ProjectPhaseEffort.h"
#include "analytics/ProjectVelocity.h"
#include "analytics/VelocityGranularity.h"
#include "model/AssociationRule.h"
#include "model/Date.h"
#include "model/Milestone.h"
#include "model/Project.h"
#include "model/Session.h"
#include "screens/ScreenModel.h"
#include "statistics/CareerSeries.h"
#include "statistics/DeadlinePlan.h"
#include "statistics/ProjectStatistics.h"

namespace lexmoor {
class FileAccessBookmarkStore;
}

namespace lexmoor::app::screens {

// One bar of "Daily output": a calendar day's start and its sessions' net words.
struct DayTotal {
    Date date;
    std::int64_t words = 0;

    friend bool operator==(const DayTotal&, const DayTotal&) = default;
};

// The sessions' net words by the calendar day of their start (open sessions included, a
// session without a net change adding nothing), oldest day first; saturating sums.
std::vector<DayTotal> dayTotals(const std::vector<Session>& sessions,
                                const CalendarContext& calendar);
// "Right on schedule.", "About 1 day ahead of schedule.", "About 3 days behind schedule.".
QString aheadBehindText(const DeadlinePlan& plan);

// Everything the page draws, read in one load.
struct ProjectDetailData {
    std::optional<Project> project;
    std::optional<ProjectStatistics> stats;
    std::vector<Milestone> milestones;
    std::vector<AssociationRule> rules;
    // Newest start first, the open session included.
    std::vector<Session> sessions;
    std::optional<DeadlinePlan> plan;
    std::vector<CumulativePoint> cumulative;
    std::vector<CumulativePoint> requiredPace;
    std::vector<DocumentWordSeries> documents;
    std::vector<DayTotal> days;
    ProjectVelocity velocity;
    std::vector<ProjectPhaseEffort> effort;
    // The earliest dated projection, sufficient or not.
    std::optional<Date> projectedCompletion;
    bool isCurrent = false;

    bool found() const { return project.has_value() && stats.has_value(); }
};

// The project page: one load on show and on every data change fills everything it draws; the
// velocity granularity reloads the velocity alone. Milestone and rule changes reload the page
// only; deleting the project refreshes the whole state.
class ProjectDetailModel final : public ScreenModel {
    Q_OBJECT

  public:
    ProjectDetailModel(AppState& state, std::string projectID, QObject* parent = nullptr);

    const std::string& projectID() const { return projectID_; }
    const ProjectDetailData& data() const { return data_; }

    VelocityGranularity granularity() const { return granularity_; }
    // Reads the velocity at the new granularity; nothing else is read again.
    void setGranularity(VelocityGranularity granularity);

    // "All Projects": the grid shows again.
    void close();
    void setCurrent();

    // Completing posts "Milestone complete" only once the completion is stored; reopening
    // posts nothing. Errors are dropped; the page reloads.
    void toggleMilestone(const Milestone& milestone);
    // The title trimmed of spaces and tabs; blank does nothing. The milestone as stored, or
    // none when blank or refused; the page reloads after a refusal too.
    std::optional<Milestone> addMilestone(const QString& title);
    void deleteMilestone(const std::string& id);
    // The value trimmed as a milestone's title; the rule as stored, or none.
    std::optional<AssociationRule> addRule(AssociationRule::RuleType type, const QString& value);
    // The association service forgets the rule at once, as it learns of added ones.
    void deleteRule(const std::string& id);
    // The store that keeps folder access; the shared one unless a test gives its own.
    void setBookmarkStore(FileAccessBookmarkStore* store) { bookmarks_ = store; }
    // Keeps access to the folder, adds a folder rule for it and refreshes the permissions.
    void addFolder(const std::filesystem::path& folder);
    // Backup first, then the project and everything recorded for it; on success the grid
    // shows again, else the alert says why and nothing is deleted.
    void deleteProject();

  Q_SIGNALS:
    void velocityChanged();

  protected:
    void load() override;

  private:
    void loadVelocity();
    void reloadNow();

    std::string projectID_;
    VelocityGranularity granularity_ = VelocityGranularity::weekly;
    ProjectDetailData data_;
    FileAccessBookmarkStore* bookmarks_ = nullptr;
};

}  // namespace lexmoor::app::screens
