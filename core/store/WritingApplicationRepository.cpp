#include "store/WritingApplicationRepository.h"

#include <string_view>
#include <utility>

#include "store/JSONCoding.h"
#include "store/RepositorySupport.h"
#include "store/RowMapping.h"

namespace lexmoor {
namespace {

constexpr std::string_view kCount = "SELECT COUNT(*) FROM writing_applications;";
constexpr std::string_view kInsert =
    "INSERT INTO writing_applications (id, bundle_identifier, display_name, icon_reference,\n"
    "    adapter_type, category, enabled, automatic_tracking_enabled, configuration, "
    "created_at, updated_at)\nVALUES (?,?,?,?,?,?,?,?,?,?,?);";
constexpr std::string_view kUpdate =
    "UPDATE writing_applications SET bundle_identifier=?, display_name=?, icon_reference=?,\n"
    "    adapter_type=?, category=?, enabled=?, automatic_tracking_enabled=?, configuration=?,\n"
    "    created_at=?, updated_at=? WHERE id=?;";
constexpr std::string_view kFindByBundleIdentifier =
    "SELECT * FROM writing_applications WHERE bundle_identifier = ?;";
constexpr std::string_view kFindByID = "SELECT * FROM writing_applications WHERE id = ?;";
constexpr std::string_view kDelete = "DELETE FROM writing_applications WHERE id = ?;";
constexpr std::string_view kAll =
    "SELECT * FROM writing_applications ORDER BY display_name COLLATE NOCASE, id;";
constexpr std::string_view kEnabled = "SELECT * FROM writing_applications WHERE enabled = 1;";

}  // namespace

WritingApplicationRepository::WritingApplicationRepository(
    std::shared_ptr<Database> database, std::shared_ptr<const DateProviding> clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

WritingApplicationRepository::WritingApplicationRepository(std::shared_ptr<Database> database)
    : WritingApplicationRepository(std::move(database), repository::systemClock()) {}

std::int64_t WritingApplicationRepository::count() const {
    return repository::countOrZero(database_->scalar(kCount));
}

void WritingApplicationRepository::insert(const WritingApplication& application) const {
    database_->execute(kInsert, params(application));
}

void WritingApplicationRepository::update(const WritingApplication& application) const {
    database_->execute(kUpdate, repository::updateParameters(params(application)));
}

void WritingApplicationRepository::upsert(const WritingApplication& application) const {
    const auto stored = findByBundleIdentifier(application.bundleIdentifier);
    if (!stored) {
        insert(application);
        return;
    }
    WritingApplication merged = application;
    merged.id = stored->id;
    merged.createdAt = stored->createdAt;
    update(merged);
}

std::optional<WritingApplication> WritingApplicationRepository::findByBundleIdentifier(
    const std::string& bundleIdentifier) const {
    return repository::mapRow(
        database_->queryOne(kFindByBundleIdentifier, {SQLValue::text(bundleIdentifier)}), &map,
        *clock_);
}

std::optional<WritingApplication> WritingApplicationRepository::find(const std::string& id) const {
    return repository::mapRow(database_->queryOne(kFindByID, {SQLValue::text(id)}), &map, *clock_);
}

void WritingApplicationRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<WritingApplication> WritingApplicationRepository::all() const {
    return repository::mapRows(database_->query(kAll), &map, *clock_);
}

std::vector<WritingApplication> WritingApplicationRepository::enabled() const {
    return repository::mapRows(database_->query(kEnabled), &map, *clock_);
}

WritingApplication WritingApplicationRepository::map(const Row& row, const DateProviding& clock) {
    return WritingApplication{
        .id = rowmap::idOrNew(row),
        .bundleIdentifier = rowmap::stringOr(row, "bundle_identifier", ""),
        .displayName = rowmap::stringOr(row, "display_name", ""),
        .iconReference = row.string("icon_reference"),
        .adapterType = rowmap::enumOr(row, "adapter_type", AdapterType::generic),
        .category = rowmap::enumOr(row, "category", ApplicationCategory::writing),
        .enabled = row.bool_("enabled").value_or(true),
        .automaticTrackingEnabled = row.bool_("automatic_tracking_enabled").value_or(true),
        .configuration =
            rowmap::jsonOrEmpty<std::map<std::string, std::string>>(row, "configuration"),
        .createdAt = rowmap::dateOrNow(row, "created_at", clock),
        .updatedAt = rowmap::dateOrNow(row, "updated_at", clock),
    };
}

Database::Parameters WritingApplicationRepository::params(const WritingApplication& application) {
    return {
        SQLValue::text(application.id),
        SQLValue::text(application.bundleIdentifier),
        SQLValue::text(application.displayName),
        repository::text(application.iconReference),
        repository::enumText(application.adapterType),
        repository::enumText(application.category),
        SQLValue::bool_(application.enabled),
        SQLValue::bool_(application.automaticTrackingEnabled),
        SQLValue::text(JSONCoding::encodeString(application.configuration)),
        SQLValue::date(application.createdAt),
        SQLValue::date(application.updatedAt),
    };
}

}  // namespace lexmoor
