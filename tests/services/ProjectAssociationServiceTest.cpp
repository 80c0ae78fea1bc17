#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/Document.h"
#include "services/ProjectAssociationService.h"
#include "services/ProjectResolution.h"
#include "services/ProjectService.h"
#include "services/ServicesHarness.h"
#include "store/AssociationRuleRepository.h"
#include "store/DocumentRepository.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

using testing::ServicesHarness;
using testing::utc;
using RuleType = AssociationRule::RuleType;

// "Café" composed (é as one code point) and decomposed (e and a combining acute accent).
const std::string kCafeComposed = "Caf\xC3\xA9";
const std::string kCafeDecomposed = "Cafe\xCC\x81";

struct RuleRow {
    const char* project;
    RuleType type;
    std::string value;
};
struct DocumentRow {
    const char* project;  // nullptr: recorded without one
    std::optional<std::string> path;
    std::optional<std::string> stableIdentifier;
};
struct Case {
    const char* name;
    std::vector<RuleRow> rules;  // created one second apart, in this order
    std::vector<DocumentRow> documents;
    std::optional<std::string> path;
    std::string documentName;
    std::optional<std::string> applicationID;
    std::optional<std::string> expected;
    bool matching = true;
};

const Case kCases[] = {
    {"matching turned off gives nothing, even for an exact file rule",
     {{"A", RuleType::filePath, "/home/me/Novel/ch1.md"}},
     {},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     std::nullopt,
     false},
    {"a recorded document's project wins over a folder rule",
     {{"B", RuleType::folderPath, "/home/me/Novel"}},
     {{"A", "/home/me/Novel/ch1.md", std::nullopt}},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     "A"},
    {"a recorded document found by its stable identifier",
     {},
     {{"A", std::nullopt, "gdocs:42"}},
     "gdocs:42",
     "Draft",
     std::nullopt,
     "A"},
    {"a recorded document without a project does not stop the search",
     {{"B", RuleType::folderPath, "/home/me/Novel"}},
     {{nullptr, "/home/me/Novel/ch1.md", std::nullopt}},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     "B"},
    {"the longest folder wins",
     {{"A", RuleType::folderPath, "/home/me"}, {"B", RuleType::folderPath, "/home/me/Novel"}},
     {},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     "B"},
    {"a shorter folder takes the paths the longer one misses",
     {{"A", RuleType::folderPath, "/home/me"}, {"B", RuleType::folderPath, "/home/me/Novel"}},
     {},
     "/home/me/Notes/x.md",
     "x.md",
     std::nullopt,
     "A"},
    {"of two equal folders the older wins",
     {{"A", RuleType::folderPath, "/home/me"}, {"B", RuleType::folderPath, "/home/me"}},
     {},
     "/home/me/x.md",
     "x.md",
     std::nullopt,
     "A"},
    {"folders compare with their case",
     {{"A", RuleType::folderPath, "/home/me/novel"}},
     {},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     std::nullopt},
    {"a folder is a plain prefix, not a whole path segment",
     {{"A", RuleType::folderPath, "/home/me/Novel"}},
     {},
     "/home/me/Novel 2/ch1.md",
     "ch1.md",
     std::nullopt,
     "A"},
    {"a trailing slash does not match the folder itself",
     {{"A", RuleType::folderPath, "/home/me/Novel/"}},
     {},
     "/home/me/Novel",
     "Novel",
     std::nullopt,
     std::nullopt},
    {"folder rules come before file rules",
     {{"F", RuleType::filePath, "/home/me/Novel/ch1.md"},
      {"B", RuleType::folderPath, "/home/me/Novel"}},
     {},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     "B"},
    {"a file rule matches the whole path",
     {{"F", RuleType::filePath, "/home/me/Novel/ch1.md"}},
     {},
     "/home/me/Novel/ch1.md",
     "ch1.md",
     std::nullopt,
     "F"},
    {"without a path, folder and file rules are never consulted",
     {{"A", RuleType::folderPath, ""},
      {"F", RuleType::filePath, "ch1.md"},
      {"N", RuleType::documentName, "ch1.md"}},
     {},
     std::nullopt,
     "ch1.md",
     std::nullopt,
     "N"},
    {"nothing is trimmed",
     {{"N", RuleType::documentName, "Draft "}},
     {},
     std::nullopt,
     "Draft",
     std::nullopt,
     std::nullopt},
    {"an application rule decides last",
     {{"X", RuleType::applicationProject, "app-1"}, {"N", RuleType::documentName, "Other"}},
     {},
     "/tmp/a.md",
     "a.md",
     "app-1",
     "X"},
    {"no rule matches",
     {{"X", RuleType::applicationProject, "app-1"}},
     {},
     "/tmp/a.md",
     "a.md",
     "app-2",
     std::nullopt},
    // File names are bytes on Linux: the two spellings are two files.
    {"a composed file rule does not match the decomposed path",
     {{"F", RuleType::filePath, "/home/me/" + kCafeComposed + ".md"}},
     {},
     "/home/me/" + kCafeDecomposed + ".md",
     "x",
     std::nullopt,
     std::nullopt},
    {"a composed folder rule does not prefix the decomposed path",
     {{"A", RuleType::folderPath, "/home/me/" + kCafeComposed}},
     {},
     "/home/me/" + kCafeDecomposed + "/ch1.md",
     "ch1.md",
     std::nullopt,
     std::nullopt},
    {"the composed path is its own recorded document",
     {},
     {{"A", "/home/me/" + kCafeComposed + ".md", std::nullopt},
      {"B", "/home/me/" + kCafeDecomposed + ".md", std::nullopt}},
     "/home/me/" + kCafeComposed + ".md",
     "x",
     std::nullopt,
     "A"},
    {"the decomposed path is its own recorded document",
     {},
     {{"A", "/home/me/" + kCafeComposed + ".md", std::nullopt},
      {"B", "/home/me/" + kCafeDecomposed + ".md", std::nullopt}},
     "/home/me/" + kCafeDecomposed + ".md",
     "x",
     std::nullopt,
     "B"},
    // Names are text: canonically equivalent spellings are one name.
    {"a composed name rule matches a decomposed display name",
     {{"N", RuleType::documentName, kCafeComposed}},
     {},
     std::nullopt,
     kCafeDecomposed,
     std::nullopt,
     "N"},
    {"a decomposed application rule matches the composed identifier",
     {{"X", RuleType::applicationProject, kCafeDecomposed}},
     {},
     std::nullopt,
     "",
     kCafeComposed,
     "X"},
};

TEST(ProjectAssociationService, Resolves) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ServicesHarness harness;
        for (const char* project : {"A", "B", "F", "N", "X"}) {
            harness.addProject(project);
        }
        AssociationRuleRepository rules(harness.store, harness.clock);
        double second = 0;
        int number = 0;
        for (const RuleRow& rule : c.rules) {
            rules.insert({.id = "r" + std::to_string(++number),
                          .projectID = rule.project,
                          .type = rule.type,
                          .value = rule.value,
                          .createdAt = utc(2024, 1, 1) + ++second});
        }
        DocumentRepository documents(harness.store, harness.clock);
        for (const DocumentRow& document : c.documents) {
            documents.insert({.id = "d" + std::to_string(++number),
                              .projectID = document.project != nullptr
                                               ? std::optional<std::string>(document.project)
                                               : std::nullopt,
                              .displayName = "doc",
                              .stableIdentifier = document.stableIdentifier,
                              .filePath = document.path,
                              .createdAt = utc(2024, 1, 1),
                              .lastSeenAt = utc(2024, 1, 1)});
        }
        UserSettings settings = UserSettings::defaultSettings();
        settings.automaticProjectMatching = c.matching;
        SettingsRepository(harness.store, harness.clock).save(settings);

        ProjectAssociationService service(harness.database, harness.clock);
        EXPECT_EQ(service.resolveProjectID(c.path, c.documentName, c.applicationID), c.expected);
    }
}

TEST(ProjectAssociationService, SeesNewRulesAndSettingsOnlyAfterReload) {
    ServicesHarness harness;
    harness.addProject("P");
    ProjectAssociationService service(harness.database, harness.clock);
    ProjectService(harness.database, harness.clock).addRule("P", RuleType::documentName, "Chapter");
    EXPECT_EQ(service.resolveProjectID(std::nullopt, "Chapter", std::nullopt), std::nullopt);
    service.reload();
    EXPECT_EQ(service.resolveProjectID(std::nullopt, "Chapter", std::nullopt), "P");

    UserSettings settings = UserSettings::defaultSettings();
    settings.automaticProjectMatching = false;
    SettingsRepository(harness.store, harness.clock).save(settings);
    EXPECT_EQ(service.resolveProjectID(std::nullopt, "Chapter", std::nullopt), "P");
    service.reload();
    EXPECT_EQ(service.resolveProjectID(std::nullopt, "Chapter", std::nullopt), std::nullopt);
}

TEST(ProjectResolution, EffectiveProjectID) {
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> document, resolved, current;
        bool manual;
        std::optional<std::string> manualProject, expected;
    } cases[] = {
        {"D", "R", "C", true, "M", "M"},     {"D", "R", "C", true, none, "D"},
        {"D", "R", "C", false, "M", "D"},    {none, "R", "C", false, none, "R"},
        {none, none, "C", false, none, "C"}, {none, none, none, true, none, none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectResolution::effectiveProjectID(c.document, c.resolved, c.current, c.manual,
                                                        c.manualProject),
                  c.expected);
    }
}

}  // namespace
}  // namespace lexmoor
