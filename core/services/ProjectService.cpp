#include "services/ProjectService.h"

#include <array>
#include <cmath>
#include <utility>

#include "analytics/RoundedInteger.h"
#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "model/ProjectStatus.h"
#include "model/Uuid.h"
#include "services/ProjectWordCount.h"

namespace lexmoor {
namespace {

constexpr std::array kDefaultMilestoneFractions{0.25, 0.5, 0.75, 1.0};

}  // namespace

ProjectService::ProjectService(std::shared_ptr<Database> database,
                               std::shared_ptr<const DateProviding> dateProvider,
                               std::shared_ptr<const GroupedNumberFormatter> numbers)
    : database_(std::move(database)),
      dateProvider_(std::move(dateProvider)),
      numbers_(std::move(numbers)),
      projectRepository_(database_, dateProvider_),
      documentRepository_(database_, dateProvider_),
      milestoneRepository_(database_, dateProvider_),
      ruleRepository_(database_, dateProvider_),
      snapshotRepository_(database_, dateProvider_),
      sessionRepository_(database_, dateProvider_) {}

const GroupedNumberFormatter& ProjectService::numbers() const {
    return numbers_ ? *numbers_ : GroupedNumberFormatter::current();
}

// MARK: - Projects

Project ProjectService::createProject(const std::string& title, ProjectType type,
                                      const std::optional<std::string>& description,
                                      std::optional<std::int64_t> targetWordCount,
                                      std::int64_t startingWordCount, std::optional<Date> deadline,
                                      bool autoCreateMilestones) {
    const Date now = dateProvider_->now();
    const Project built{
        .id = makeUUIDString(),
        .title = title,
        .type = type,
        .description = description,
        .status = ProjectStatus::planning,
        .targetWordCount = targetWordCount,
        .startingWordCount = startingWordCount,
        .currentWordCount = startingWordCount,
        .deadline = deadline,
        .createdAt = now,
        .startedAt = now,
    };
    projectRepository_.insert(built);
    if (targetWordCount && *targetWordCount > 0 && autoCreateMilestones) {
        createDefaultMilestones(built, *targetWordCount);
    }
    return projectRepository_.find(built.id).value_or(built);
}

std::vector<Milestone> ProjectService::createDefaultMilestones(const Project& project,
                                                               std::int64_t target) {
    // One transaction: a set left half made would never be completed, since a later call
    // finds milestones and creates none.
    return database_->transaction([&] {
        std::vector<Milestone> existing = milestoneRepository_.milestonesForProject(project.id);
        if (!existing.empty()) {
            return existing;
        }
        const Date now = dateProvider_->now();
        std::vector<Milestone> created;
        for (const double fraction : kDefaultMilestoneFractions) {
            const double value = fraction * static_cast<double>(target);
            const std::int64_t words = roundedInteger(value);
            // Titled by its own target, in the locale of the moment: the title is stored text.
            Milestone milestone{
                .id = makeUUIDString(),
                .projectID = project.id,
                .title = fraction >= 1.0 ? "Reach target"
                                         : numbers().format(words) + " " +
                                               std::string(text::noun(words, "word", "words")),
                .targetValue = value,
                .metric = GoalMetric::words,
                .createdAt = now,
            };
            milestoneRepository_.insert(milestone);
            created.push_back(std::move(milestone));
        }
        return created;
    });
}

void ProjectService::update(Project project) {
    const Date now = dateProvider_->now();
    if (isCompleted(project.status) && !project.completedAt) {
        project.completedAt = now;
    }
    if (project.status == ProjectStatus::archived && !project.archivedAt) {
        project.archivedAt = now;
    }
    projectRepository_.updateDetails(project);
}

void ProjectService::delete_(const std::string& projectID) {
    projectRepository_.delete_(projectID);
}

void ProjectService::archive(const std::string& projectID) {
    database_->transaction([&] {
        std::optional<Project> project = projectRepository_.find(projectID);
        if (!project) {
            return;
        }
        project->status = ProjectStatus::archived;
        project->archivedAt = dateProvider_->now();
        projectRepository_.updateDetails(*project);
    });
}

std::vector<Project> ProjectService::allProjects(bool includeArchived) const {
    return projectRepository_.all(includeArchived);
}

std::vector<Project> ProjectService::activeProjects() const {
    return projectRepository_.active();
}

std::vector<Project> ProjectService::completedProjects() const {
    return projectRepository_.completed();
}

std::optional<Project> ProjectService::project(const std::string& id) const {
    return projectRepository_.find(id);
}

// MARK: - Word count and milestones

void ProjectService::recalculateCurrentWordCount(const std::string& projectID) {
    const std::optional<Project> project = projectRepository_.find(projectID);
    if (!project) {
        return;
    }
    const std::vector<WordCountSnapshot> snapshots =
        snapshotRepository_.snapshotsForProject(projectID);
    std::vector<Session> sessions;
    if (snapshots.empty()) {
        sessions = sessionRepository_.sessionsForProject(projectID);
    }
    const std::int64_t count = projectwordcount::compute(*project, snapshots, sessions);
    projectRepository_.updateCurrentWordCount(projectID, count);
    evaluateMilestones(projectID, count);
}

void ProjectService::evaluateMilestones(const std::string& projectID,
                                        std::int64_t currentWordCount) {
    for (Milestone milestone : milestoneRepository_.milestonesForProject(projectID)) {
        if (projectwordcount::completes(milestone, currentWordCount)) {
            milestone.completedAt = dateProvider_->now();
            milestoneRepository_.update(milestone);
        }
    }
}

Milestone ProjectService::addMilestone(const std::string& projectID, const std::string& title,
                                       std::optional<double> targetValue,
                                       std::optional<GoalMetric> metric) {
    // NaN never compares as reached and infinity never can be; neither has a stored form.
    if (targetValue && !std::isfinite(*targetValue)) {
        throw LexmoorError::invalidData("A milestone's target must be a finite number.");
    }
    Milestone milestone{
        .id = makeUUIDString(),
        .projectID = projectID,
        .title = title,
        .targetValue = targetValue,
        .metric = metric,
        .createdAt = dateProvider_->now(),
    };
    milestoneRepository_.insert(milestone);
    return milestone;
}

std::vector<Milestone> ProjectService::milestonesForProject(const std::string& projectID) const {
    return milestoneRepository_.milestonesForProject(projectID);
}

void ProjectService::completeMilestone(const std::string& id, Date at) {
    database_->transaction([&] {
        std::optional<Milestone> milestone = milestoneRepository_.find(id);
        if (!milestone) {
            return;
        }
        milestone->completedAt = at;
        milestoneRepository_.update(*milestone);
    });
}

void ProjectService::reopenMilestone(const std::string& id) {
    database_->transaction([&] {
        std::optional<Milestone> milestone = milestoneRepository_.find(id);
        if (!milestone) {
            return;
        }
        milestone->completedAt.reset();
        milestoneRepository_.update(*milestone);
    });
}

void ProjectService::deleteMilestone(const std::string& id) {
    milestoneRepository_.delete_(id);
}

// MARK: - Rules and documents

AssociationRule ProjectService::addRule(const std::string& projectID,
                                        AssociationRule::RuleType type, const std::string& value) {
    AssociationRule rule{
        .id = makeUUIDString(),
        .projectID = projectID,
        .type = type,
        .value = value,
        .createdAt = dateProvider_->now(),
    };
    ruleRepository_.insert(rule);
    return rule;
}

std::vector<AssociationRule> ProjectService::rulesForProject(const std::string& projectID) const {
    return ruleRepository_.rulesForProject(projectID);
}

void ProjectService::deleteRule(const std::string& id) {
    ruleRepository_.delete_(id);
}

std::vector<Document> ProjectService::documentsForProject(const std::string& projectID) const {
    return documentRepository_.documentsForProject(projectID);
}

void ProjectService::assignDocument(const std::string& documentID,
                                    const std::optional<std::string>& projectID) {
    documentRepository_.assignProject(documentID, projectID);
}

std::vector<Document> ProjectService::allDocuments() const {
    return documentRepository_.all();
}

}  // namespace lexmoor
