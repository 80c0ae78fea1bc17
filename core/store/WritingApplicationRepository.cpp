#include "store/WritingApplicationRepository.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "store/JSONCoding.h"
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
    "SELECT * FROM writing_applications ORDER BY display_name COLLATE NOCASE;";
constexpr std::string_view kEnabled = "SELECT * FROM writing_applications WHERE enabled = 1;";

std::vector<WritingApplication> mapAll(const std::vector<Row>& rows) {
    std::vector<WritingApplication> applications;
    applications.reserve(rows.size());
    for (const Row& row : rows) {
        applications.push_back(WritingApplicationRepository::map(row));
    }
    return applications;
}

std::optional<WritingApplication> mapOne(const std::optional<Row>& row) {
    if (!row) {
        return std::nullopt;
    }
    return WritingApplicationRepository::map(*row);
}

}  // namespace

WritingApplicationRepository::WritingApplicationRepository(std::shared_ptr<Database> database)
    : database_(std::move(database)) {}

std::int64_t WritingApplicationRepository::count() const {
    const auto value = database_->scalar(kCount);
    return value ? value->intValue().value_or(0) : 0;
}

void WritingApplicationRepository::insert(const WritingApplication& application) const {
    database_->execute(kInsert, params(application));
}

void WritingApplicationRepository::update(const WritingApplication& application) const {
    Database::Parameters parameters = params(application);
    std::rotate(parameters.begin(), parameters.begin() + 1, parameters.end());
    database_->execute(kUpdate, parameters);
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
    return mapOne(database_->queryOne(kFindByBundleIdentifier, {SQLValue::text(bundleIdentifier)}));
}

std::optional<WritingApplication> WritingApplicationRepository::find(const std::string& id) const {
    return mapOne(database_->queryOne(kFindByID, {SQLValue::text(id)}));
}

void WritingApplicationRepository::delete_(const std::string& id) const {
    database_->execute(kDelete, {SQLValue::text(id)});
}

std::vector<WritingApplication> WritingApplicationRepository::all() const {
    return mapAll(database_->query(kAll));
}

std::vector<WritingApplication> WritingApplicationRepository::enabled() const {
    return mapAll(database_->query(kEnabled));
}

WritingApplication WritingApplicationRepository::map(const Row& row) {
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
        .createdAt = rowmap::dateOrNow(row, "created_at"),
        .updatedAt = rowmap::dateOrNow(row, "updated_at"),
    };
}

Database::Parameters WritingApplicationRepository::params(const WritingApplication& application) {
    return {
        SQLValue::text(application.id),
        SQLValue::text(application.bundleIdentifier),
        SQLValue::text(application.displayName),
        application.iconReference ? SQLValue::text(*application.iconReference) : SQLValue::null(),
        SQLValue::text(std::string(rawValue(application.adapterType))),
        SQLValue::text(std::string(rawValue(application.category))),
        SQLValue::bool_(application.enabled),
        SQLValue::bool_(application.automaticTrackingEnabled),
        SQLValue::text(JSONCoding::encodeString(application.configuration)),
        SQLValue::date(application.createdAt),
        SQLValue::date(application.updatedAt),
    };
}

}  // namespace lexmoor
