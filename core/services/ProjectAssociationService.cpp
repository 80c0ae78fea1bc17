#include "services/ProjectAssociationService.h"

#include <utility>

#include "model/CanonicalText.h"
#include "model/LexmoorError.h"

namespace lexmoor {
namespace {

using RuleType = AssociationRule::RuleType;

bool comparesAsText(RuleType type) {
    return type == RuleType::documentName || type == RuleType::applicationProject;
}

}  // namespace

ProjectAssociationService::ProjectAssociationService(
    std::shared_ptr<Database> database, std::shared_ptr<const DateProviding> dateProvider)
    : documentRepository_(database, dateProvider),
      ruleRepository_(database, dateProvider),
      settingsRepository_(database, dateProvider) {
    auto initial = std::make_shared<Cache>();
    initial->settings = UserSettings::defaultSettings();
    cache_ = std::move(initial);
    reload();
}

void ProjectAssociationService::reload() {
    // Read without the lock: a resolve running inside a transaction holds the store, and
    // would wait forever for a lock held by a reload waiting for the store.
    auto fresh = std::make_shared<Cache>();
    try {
        for (AssociationRule& rule : ruleRepository_.all()) {
            std::string matchValue =
                comparesAsText(rule.type) ? text::canonicallyComposed(rule.value) : rule.value;
            fresh->rules.push_back({std::move(rule), std::move(matchValue)});
        }
    } catch (const LexmoorError&) {
        fresh->rules.clear();
    }
    std::optional<UserSettings> settings;
    try {
        settings = settingsRepository_.load();
    } catch (const LexmoorError&) {
    }

    std::lock_guard guard(lock_);
    fresh->settings = settings ? std::move(*settings) : cache_->settings;
    cache_ = std::move(fresh);
}

std::shared_ptr<const ProjectAssociationService::Cache> ProjectAssociationService::cache() {
    std::lock_guard guard(lock_);
    return cache_;
}

std::optional<std::string> ProjectAssociationService::recordedProject(
    const std::string& documentPath) const {
    try {
        if (auto document = documentRepository_.findByFilePath(documentPath);
            document && document->projectID) {
            return document->projectID;
        }
        if (auto document = documentRepository_.findByStableIdentifier(documentPath);
            document && document->projectID) {
            return document->projectID;
        }
    } catch (const LexmoorError&) {
        // A failed read counts as no recorded document.
    }
    return std::nullopt;
}

std::optional<std::string> ProjectAssociationService::resolveProjectID(
    const std::optional<std::string>& documentPath, const std::string& documentName,
    const std::optional<std::string>& applicationID) {
    const std::shared_ptr<const Cache> cached = cache();
    if (!cached->settings.automaticProjectMatching) {
        return std::nullopt;
    }
    const auto firstRule = [&](RuleType type,
                               const std::string& value) -> std::optional<std::string> {
        for (const CachedRule& cachedRule : cached->rules) {
            if (cachedRule.rule.type == type && cachedRule.matchValue == value) {
                return cachedRule.rule.projectID;
            }
        }
        return std::nullopt;
    };

    if (documentPath) {
        const std::string& path = *documentPath;
        if (auto project = recordedProject(path)) {
            return project;
        }
        // The longest folder that prefixes the path; of equal ones the oldest. Two prefixes
        // of one path differ in characters as they do in bytes.
        const CachedRule* folder = nullptr;
        for (const CachedRule& cachedRule : cached->rules) {
            if (cachedRule.rule.type == RuleType::folderPath &&
                path.starts_with(cachedRule.matchValue) &&
                (folder == nullptr || cachedRule.matchValue.size() > folder->matchValue.size())) {
                folder = &cachedRule;
            }
        }
        if (folder != nullptr) {
            return folder->rule.projectID;
        }
        if (auto project = firstRule(RuleType::filePath, path)) {
            return project;
        }
    }
    if (!documentName.empty()) {
        if (auto project =
                firstRule(RuleType::documentName, text::canonicallyComposed(documentName))) {
            return project;
        }
    }
    if (applicationID) {
        if (auto project = firstRule(RuleType::applicationProject,
                                     text::canonicallyComposed(*applicationID))) {
            return project;
        }
    }
    return std::nullopt;
}

}  // namespace lexmoor
