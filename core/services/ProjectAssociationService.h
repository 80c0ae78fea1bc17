#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/AssociationRule.h"
#include "model/DateProviding.h"
#include "model/UserSettings.h"
#include "store/AssociationRuleRepository.h"
#include "store/Database.h"
#include "store/DocumentRepository.h"
#include "store/SettingsRepository.h"
#include "tracking/ProjectResolving.h"

namespace lexmoor {

// Which project a document the engine meets belongs to: the project of the document already
// recorded under that path (or stable identifier), else the association rules, tried by type
// (folder, file, document name, application). Rules and settings are cached and re-read only
// by reload(); nothing is reported, a failed read just gives a less specific answer.
//
// Paths and folder prefixes compare byte for byte: Linux file names are bytes, so two
// spellings of one name (composed and decomposed) are two files. Names and application
// identifiers compare as canonically equivalent text. Nothing is trimmed or case-folded, and
// a folder rule is a plain prefix of the path.
//
// Threads: resolveProjectID runs on the engine's queue, reload on the main thread. Neither
// holds the lock while it reads the store, so a resolve inside a transaction never waits for
// a reload waiting for that transaction; each resolve works on one whole cache.
class ProjectAssociationService final : public ProjectResolving {
  public:
    // Loads the cache (see reload()).
    ProjectAssociationService(std::shared_ptr<Database> database,
                              std::shared_ptr<const DateProviding> dateProvider);

    // Re-reads every rule (none when that fails) and the settings (the previous copy kept
    // when that fails), then replaces the cache in one step.
    void reload();

    // An empty name counts as no name.
    std::optional<std::string> resolveProjectID(
        const std::optional<std::string>& documentPath, const std::string& documentName,
        const std::optional<std::string>& applicationID) override;

  private:
    // The rules in creation order, each with its value as compared.
    struct CachedRule {
        AssociationRule rule;
        // Canonically composed for name and application rules; as stored otherwise.
        std::string matchValue;
    };
    struct Cache {
        std::vector<CachedRule> rules;
        UserSettings settings;
    };

    std::shared_ptr<const Cache> cache();
    std::optional<std::string> recordedProject(const std::string& documentPath) const;

    const DocumentRepository documentRepository_;
    const AssociationRuleRepository ruleRepository_;
    const SettingsRepository settingsRepository_;

    std::mutex lock_;
    std::shared_ptr<const Cache> cache_;  // guarded by lock_; the cache itself never changes
};

}  // namespace lexmoor
