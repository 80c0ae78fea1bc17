#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/AdapterType.h"
#include "model/WritingApplication.h"
#include "screens/ScreenModel.h"
#include "tracking/PermissionStatus.h"

namespace lexmoor::app::settings {

// An application the writer asks to track: read from a picked desktop entry, or one of the
// registry's installed applications.
struct ApplicationCandidate {
    std::string bundleIdentifier;
    std::string displayName;
    AdapterType adapterType = AdapterType::generic;

    friend bool operator==(const ApplicationCandidate&, const ApplicationCandidate&) = default;
};

// An installed application "Add Application" offers.
struct PickableApplication {
    ApplicationCandidate candidate;
    // A theme icon name or an image's path.
    std::optional<std::string> icon;
    // The stored row that already stands for it (under its own id or a former one), by row id;
    // none while it is not added. Choosing it takes up that row, which may carry another
    // bundle identifier than the candidate.
    std::optional<std::string> recordedID;

    bool isAdded() const { return recordedID.has_value(); }
};

// The installed applications a menu shows, less Quorvane itself, by name in the user's
// collation; those already added (under their id, or under the id an earlier version gave
// their windows: installedApplicationRow, the row the engine meets their windows under) carry
// their row's id. Their identifiers are the ones their windows resolve to.
std::vector<PickableApplication> pickableApplications(AppState& state);

// The alert of a picked file that is no application.
inline constexpr std::string_view kNotAnApplication = "That item is not a valid application.";

// Reads a picked .desktop file: a Type=Application entry with a Name. Its identifier is the
// one the engine's resolver reports for the entry's windows (the same rules, over the
// installed entries), its name the Name for `locale` (empty: the messages locale of this
// process), its adapter the registry's default for that identifier. None for anything else,
// unreadable or too large files included.
std::optional<ApplicationCandidate> applicationFromDesktopFile(const std::filesystem::path& file,
                                                               std::string_view locale = {});

// Records an application the way "Add Application…" does: the stored row that stands for it
// is switched on again (its name and type kept), else a new row is inserted; then the row's id
// is selected and the state refreshed. That row is the one with id `recordedID` when the
// picker found one (it may be stored under a former id of the application), else the one
// with the same identifier. Store errors are dropped; when no row could be found or stored,
// nothing is selected and none is returned.
std::optional<std::string> recordApplication(AppState& state, const ApplicationCandidate& candidate,
                                             const std::optional<std::string>& recordedID = {});

// The row that already stands for a picked desktop entry, under its id or under the former id
// of its windows (installedApplicationRow, over the former ids the menu's listing gives it);
// none when there is none or the store cannot be read.
std::optional<std::string> recordedRowOf(AppState& state, const ApplicationCandidate& candidate);

// Through the settings path, which runs also when the list does not change.
void selectApplication(AppState& state, const std::string& applicationID);
void deselectApplication(AppState& state, const std::string& applicationID);

// A row's switch: the record with `enabled` and a new update time, then the engine reloads.
// The selection is not touched.
void setApplicationEnabled(AppState& state, const WritingApplication& application, bool enabled);

// Ends the open session when it belongs to the application (its row would otherwise vanish
// under the session's next checkpoint), deletes the row, and takes its id out of the
// selection.
void removeApplication(AppState& state, const WritingApplication& application);

// "Refresh detected applications": each installed writing application of the registry whose
// windows meet no row yet (installedApplicationRow) is inserted switched on; browsers are left
// out, the selection is not touched. When the recorded list cannot be read nothing is inserted,
// so no editor gets a second row. Then the engine reloads and the state refreshes.
void seedApplications(AppState& state);

// --- The card's list -------------------------------------------------------------------

struct ApplicationRow {
    WritingApplication application;
    // The adapter's capabilities as one line ("Activity tracking · Word count unavailable").
    std::string capabilities;
    bool exactCount = false;
};

struct ApplicationsData {
    // Exact-count applications first, each group by name in the user's collation.
    std::vector<ApplicationRow> rows;
    // A recorded Google Docs row that the disconnect has not marked: the rows show it in
    // place of the connect row.
    bool googleDocsConnected = false;
    // The one automation permission shown on the Word and Pages rows.
    PermissionState automation = PermissionState::notDetermined;
};

// Reads the recorded applications on data and settings changes only.
class ApplicationsModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    explicit ApplicationsModel(AppState& state, QObject* parent = nullptr);

    const ApplicationsData& data() const { return data_; }

    // Sorted as the card lists them.
    static void sortApplications(std::vector<WritingApplication>& applications);
    static std::string capabilitiesText(const WritingApplication& application);

  protected:
    void load() override;

  private:
    ApplicationsData data_;
};

}  // namespace lexmoor::app::settings
