#include "store/WritingApplicationRepository.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/DateProviding.h"
#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "store/RepositoryTestSupport.h"
#include "store/SQLValuePrinter.h"

namespace lexmoor {
namespace {

WritingApplication application(std::string id, std::string bundle, std::string name) {
    return WritingApplication{.id = std::move(id),
                              .bundleIdentifier = std::move(bundle),
                              .displayName = std::move(name),
                              .iconReference = "icon.png",
                              .adapterType = AdapterType::libreOffice,
                              .category = ApplicationCategory::research,
                              .enabled = true,
                              .automaticTrackingEnabled = false,
                              .configuration = {{"mode", "strict"}},
                              .createdAt = Date(1000.5),
                              .updatedAt = Date(2000.25)};
}

std::vector<std::string> names(const std::vector<WritingApplication>& applications) {
    return fieldValues(applications, &WritingApplication::displayName);
}

using WritingApplicationRepositoryTest = RepositoryFixture<WritingApplicationRepository>;

TEST_F(WritingApplicationRepositoryTest, CreateReadUpdateDelete) {
    EXPECT_EQ(repository.count(), 0);
    auto gamma = application("G", "org.gamma", "Gamma");
    gamma.iconReference.reset();
    gamma.enabled = false;
    const auto alpha = application("A", "org.alpha", "Alpha");
    const auto beta = application("B", "org.beta", "beta");
    for (const auto& a : {gamma, beta, alpha}) {
        repository.insert(a);
    }

    EXPECT_EQ(repository.count(), 3);
    EXPECT_EQ(repository.find("G"), gamma);
    EXPECT_EQ(repository.findByBundleIdentifier("org.beta"), beta);
    EXPECT_EQ(repository.find("org.beta"), std::nullopt);
    // Letter case does not decide the order: "beta" sorts as if it were "Beta".
    EXPECT_EQ(names(repository.all()), (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
    auto enabledNames = names(repository.enabled());
    std::sort(enabledNames.begin(), enabledNames.end());
    EXPECT_EQ(enabledNames, (std::vector<std::string>{"Alpha", "beta"}));

    auto changed = beta;
    changed.bundleIdentifier = "org.beta2";
    changed.displayName = "Beta Two";
    changed.iconReference.reset();
    changed.adapterType = AdapterType::obsidian;
    changed.category = ApplicationCategory::other;
    changed.enabled = false;
    changed.automaticTrackingEnabled = true;
    changed.configuration = {};
    changed.createdAt = Date(1.5);
    changed.updatedAt = Date(3.5);
    repository.update(changed);
    EXPECT_EQ(repository.find("B"), changed);

    repository.delete_("B");
    repository.delete_("UNKNOWN");
    repository.update(application("UNKNOWN", "org.none", "None"));
    EXPECT_EQ(repository.find("B"), std::nullopt);
    EXPECT_EQ(repository.count(), 2);
}

TEST_F(WritingApplicationRepositoryTest, UpsertByBundleIdentifierKeepsStoredIdentity) {
    const auto original = application("OLD", "com.example.Writer", "Writer");
    repository.upsert(original);
    EXPECT_EQ(repository.find("OLD"), original);

    auto again = application("NEW", "com.example.Writer", "Writer 2");
    again.createdAt = Date(5000);
    again.updatedAt = Date(6000);
    again.enabled = false;
    repository.upsert(again);

    auto expected = again;
    expected.id = "OLD";
    expected.createdAt = original.createdAt;
    EXPECT_EQ(repository.all(), std::vector<WritingApplication>{expected});
    EXPECT_EQ(repository.find("NEW"), std::nullopt);
}

// Names alike but for letter case (rows an earlier version made for one editor) come by id,
// whatever order they were stored in: the engine and the lists pick the first of them, and
// must pick the same one.
TEST_F(WritingApplicationRepositoryTest, NamesAlikeButForCaseComeByID) {
    for (const auto& a : {application("C", "GEDIT", "GEDIT"), application("B", "Gedit", "gedit"),
                          application("A", "gedit", "Gedit")}) {
        repository.insert(a);
    }
    EXPECT_EQ(ids(repository.all()), (Ids{"A", "B", "C"}));
}

TEST_F(WritingApplicationRepositoryTest, SecondInsertOfABundleIdentifierFails) {
    repository.insert(application("A", "org.same", "One"));
    EXPECT_THROW(repository.insert(application("B", "org.same", "Two")), LexmoorError);
    EXPECT_EQ(repository.count(), 1);
}

TEST_F(WritingApplicationRepositoryTest, DeletingAnApplicationReleasesItsDocuments) {
    repository.insert(application("A", "org.alpha", "Alpha"));
    database->execute(
        "INSERT INTO documents (id, application_id, display_name, created_at, last_seen_at) "
        "VALUES ('D', 'A', 'Doc', 1, 1);");
    repository.delete_("A");
    EXPECT_EQ(database->scalar("SELECT application_id FROM documents WHERE id = 'D';"),
              SQLValue::null());
}

TEST_F(WritingApplicationRepositoryTest, UnreadableStoredColumnsTakeTheirFallbacks) {
    const auto stored = application("A", "org.alpha", "Alpha");
    const ColumnFallback<WritingApplication> cases[] = {
        {"adapter_type", SQLValue::text("Word"),
         [](auto& a) { a.adapterType = AdapterType::generic; }},
        {"category", SQLValue::text("other"),
         [](auto& a) { a.category = ApplicationCategory::other; }},
        {"category", SQLValue::text("poetry"),
         [](auto& a) { a.category = ApplicationCategory::writing; }},
        {"enabled", SQLValue::text("no"), [](auto& a) { a.enabled = true; }},
        {"enabled", SQLValue::integer(2), [](auto& a) { a.enabled = true; }},
        {"enabled", SQLValue::integer(0), [](auto& a) { a.enabled = false; }},
        {"automatic_tracking_enabled", SQLValue::text("0"),
         [](auto& a) { a.automaticTrackingEnabled = false; }},
        {"automatic_tracking_enabled", SQLValue::text("off"),
         [](auto& a) { a.automaticTrackingEnabled = true; }},
        {"configuration", SQLValue::text("null"), [](auto& a) { a.configuration.clear(); }},
        {"configuration", SQLValue::text("[\"x\"]"), [](auto& a) { a.configuration.clear(); }},
        {"icon_reference", SQLValue::null(), [](auto& a) { a.iconReference.reset(); }},
        {"display_name", SQLValue::blob({1}), [](auto& a) { a.displayName = ""; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column));
        database->execute("DELETE FROM writing_applications;");
        repository.insert(stored);
        overwriteColumn(*database, "writing_applications", c.column, c.value);
        EXPECT_EQ(repository.find("A"), c.expected(stored));
    }
}

TEST_F(WritingApplicationRepositoryTest, RowWithoutRequiredColumnsGetsFallbacks) {
    // A flag read from a text, even "0", is unreadable and takes the default.
    const Row row(
        Row::Storage{{"created_at", SQLValue::text("long ago")}, {"enabled", SQLValue::text("0")}});
    const Date before = clock->now();
    const WritingApplication first = WritingApplicationRepository::map(row, *clock);
    const Date after = clock->now();

    EXPECT_TRUE(isUUIDString(first.id));
    EXPECT_NE(first.id, WritingApplicationRepository::map(row, *clock).id);
    EXPECT_EQ(first.bundleIdentifier, "");
    EXPECT_EQ(first.displayName, "");
    EXPECT_EQ(first.adapterType, AdapterType::generic);
    EXPECT_EQ(first.category, ApplicationCategory::writing);
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.automaticTrackingEnabled);
    EXPECT_TRUE(first.configuration.empty());
    for (Date date : {first.createdAt, first.updatedAt}) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
}

}  // namespace
}  // namespace lexmoor
