#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/Project.h"
#include "screens/ScreenModel.h"

namespace lexmoor::app::screens {

// The status filter of the projects grid, in segment order.
enum class ProjectFilter { all, active, completed, archived };
// The grid's order, in picker order.
enum class ProjectSort { recent, wordCount, activity, completion, creation, alphabetical };

inline constexpr ProjectFilter kProjectFilters[] = {
    ProjectFilter::all, ProjectFilter::active, ProjectFilter::completed, ProjectFilter::archived};
inline constexpr ProjectSort kProjectSorts[] = {ProjectSort::recent,   ProjectSort::wordCount,
                                                ProjectSort::activity, ProjectSort::completion,
                                                ProjectSort::creation, ProjectSort::alphabetical};

// "All", "Active", "Completed", "Archived".
QString filterTitle(ProjectFilter filter);
// "Recent", "Word count", "Activity", "Completion", "Creation date", "Alphabetical".
QString sortTitle(ProjectSort sort);
// The filter looks at the status only: an archived date on a drafting project plays no part.
bool keeps(ProjectFilter filter, ProjectStatus status);
// The card's ring: the share of a positive target, else full for a complete or published
// project and empty otherwise.
double cardFraction(const Project& project);

// Where a project's latest session start lies, for its card's "Last active: ".
enum class LastActiveDay { never, today, yesterday, earlier };

struct ProjectCardData {
    Project project;
    // The latest session start, the open session's included; none without sessions.
    std::optional<Date> lastSessionStart;
    LastActiveDay lastActiveDay = LastActiveDay::never;
    bool isCurrent = false;
};

// The projects screen's data. One load reads every project (archived ones too) and, in one
// grouped statement, each project's latest session start; the filter and the order only
// rearrange what was read, so changing them runs no statement.
class ProjectsModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit ProjectsModel(AppState& state, QObject* parent = nullptr);

    ProjectFilter filter() const { return filter_; }
    ProjectSort sort() const { return sort_; }
    void setFilter(ProjectFilter filter);
    void setSort(ProjectSort sort);

    // Every project read, by title without regard to case.
    const std::vector<ProjectCardData>& loadedProjects() const { return loaded_; }
    // The cards to show: the filter's projects in the chosen order.
    const std::vector<ProjectCardData>& cards() const { return cards_; }

    // Makes the project current (the state saves and refreshes).
    void setCurrent(const std::string& projectID);
    // Opens the project's page in place of the grid.
    void select(const std::string& projectID);

  Q_SIGNALS:
    // The cards were rearranged without a load (filter or order changed).
    void arranged();

  protected:
    void load() override;

  private:
    void arrange();

    ProjectFilter filter_ = ProjectFilter::all;
    ProjectSort sort_ = ProjectSort::recent;
    std::vector<ProjectCardData> loaded_;
    std::vector<ProjectCardData> cards_;
};

}  // namespace lexmoor::app::screens
