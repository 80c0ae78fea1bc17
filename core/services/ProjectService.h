#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/GroupedNumberFormatter.h"
#include "model/AssociationRule.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Document.h"
#include "model/GoalMetric.h"
#include "model/Milestone.h"
#include "model/Project.h"
#include "model/ProjectType.h"
#include "store/AssociationRuleRepository.h"
#include "store/Database.h"
#include "store/DocumentRepository.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor {

// Writing projects and what hangs off them: milestones (with a default set of word milestones
// at creation), association rules, documents, and the recomputation of a project's current
// word count with the completion of the word milestones it reaches. Every store error is
// passed on unchanged. Stamps ("now") come from the given clock.
//
// Rules added or deleted here reach the association service only at its next reload(), which
// the caller triggers. Used from one thread (the main thread).
class ProjectService final {
  public:
    // Milestone titles are written with `numbers` (the user's locale when none is given).
    ProjectService(std::shared_ptr<Database> database,
                   std::shared_ptr<const DateProviding> dateProvider,
                   std::shared_ptr<const GroupedNumberFormatter> numbers = nullptr);

    // Status planning, current count the starting count, created and started now. With a
    // positive target and `autoCreateMilestones`, the default milestones follow; their error
    // is passed on with the project staying stored. Returns the stored project.
    Project createProject(const std::string& title, ProjectType type,
                          const std::optional<std::string>& description,
                          std::optional<std::int64_t> targetWordCount,
                          std::int64_t startingWordCount, std::optional<Date> deadline,
                          bool autoCreateMilestones);
    // The project's milestones unchanged when it has any; else four word milestones at a
    // quarter, half, three quarters and all of the target, each titled by its own target
    // ("20,000 words" for 80,000; the last "Reach target"), stored all or none.
    std::vector<Milestone> createDefaultMilestones(const Project& project, std::int64_t target);
    // Stamps completedAt (complete, published) and archivedAt (archived) when unset, then
    // stores every column but the current word count, which only the engine and the
    // recomputations write: an editor's copy may hold an older one.
    void update(Project project);
    // The store's foreign keys decide what goes with it.
    void delete_(const std::string& projectID);
    // Status archived and archivedAt now, also when already archived; nothing for an
    // unknown id.
    void archive(const std::string& projectID);

    std::vector<Project> allProjects(bool includeArchived) const;
    std::vector<Project> activeProjects() const;
    std::vector<Project> completedProjects() const;
    std::optional<Project> project(const std::string& id) const;

    // Nothing for an unknown project.
    void recalculateCurrentWordCount(const std::string& projectID);
    // Completes (now) each open word milestone with a target the count reaches; a failed
    // store stops here and is passed on.
    void evaluateMilestones(const std::string& projectID, std::int64_t currentWordCount);

    // Throws invalidData, storing nothing, for a target that is not a finite number.
    Milestone addMilestone(const std::string& projectID, const std::string& title,
                           std::optional<double> targetValue, std::optional<GoalMetric> metric);
    // Smallest target first, a missing target counting as 0.
    std::vector<Milestone> milestonesForProject(const std::string& projectID) const;
    // Nothing for an unknown id.
    void completeMilestone(const std::string& id, Date at);
    void reopenMilestone(const std::string& id);
    void deleteMilestone(const std::string& id);

    // Stored as given: no trimming or checking.
    AssociationRule addRule(const std::string& projectID, AssociationRule::RuleType type,
                            const std::string& value);
    std::vector<AssociationRule> rulesForProject(const std::string& projectID) const;
    void deleteRule(const std::string& id);

    // Most recently seen first.
    std::vector<Document> documentsForProject(const std::string& projectID) const;
    // An absent project clears the document's.
    void assignDocument(const std::string& documentID, const std::optional<std::string>& projectID);
    std::vector<Document> allDocuments() const;

  private:
    const GroupedNumberFormatter& numbers() const;

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<const GroupedNumberFormatter> numbers_;  // null: the user's locale
    const ProjectRepository projectRepository_;
    const DocumentRepository documentRepository_;
    const MilestoneRepository milestoneRepository_;
    const AssociationRuleRepository ruleRepository_;
    const WordCountSnapshotRepository snapshotRepository_;
    const SessionRepository sessionRepository_;
};

}  // namespace lexmoor
