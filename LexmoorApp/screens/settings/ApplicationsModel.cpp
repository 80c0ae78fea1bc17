#include "screens/settings/ApplicationsModel.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>

#include "model/LexmoorError.h"
#include "model/Uuid.h"
#include "shell/GoogleDocsApplication.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/OwnApplication.h"
#include "tracking/StandingApplicationRow.h"
#include "tracking/TrackingEngine.h"
#include "tracking/adapters/ApplicationLocator.h"
#include "tracking/linux/LinuxApplicationLocatorBackend.h"

namespace lexmoor::app::settings {

namespace {

const WritingApplicationRepository& repository(AppState& state) {
    return state.container().applicationRepository();
}

Date now(AppState& state) {
    return state.container().dateProvider()->now();
}

std::optional<WritingApplication> findRecorded(AppState& state,
                                               const std::string& bundleIdentifier) {
    try {
        return repository(state).findByBundleIdentifier(bundleIdentifier);
    } catch (const LexmoorError&) {
        // Read as absent: an insert then meets the stored row and fails quietly.
        return std::nullopt;
    }
}

// The id of the row the engine will meet the application's windows under, given the former
// ids the menu's listing gives it. Of rows under two of them only one is met; selecting the
// other would leave the editor untracked wherever the selection counts.
std::optional<std::string> standingRowID(
    const std::vector<WritingApplication>& recorded, const std::string& bundleIdentifier,
    const std::vector<std::string>& listedFormerBundleIdentifiers) {
    const WritingApplication* row =
        installedApplicationRow(recorded, bundleIdentifier, listedFormerBundleIdentifiers);
    return row != nullptr ? std::optional(row->id) : std::nullopt;
}

WritingApplication newRecord(AppState& state, const ApplicationCandidate& candidate) {
    const Date at = now(state);
    return WritingApplication{
        .id = makeUUIDString(),
        .bundleIdentifier = candidate.bundleIdentifier,
        .displayName = candidate.displayName,
        .iconReference = std::nullopt,
        .adapterType = candidate.adapterType,
        .category = ApplicationCategory::writing,
        .enabled = true,
        .automaticTrackingEnabled = true,
        .configuration = {},
        .createdAt = at,
        .updatedAt = at,
    };
}

}  // namespace

std::optional<ApplicationCandidate> applicationFromDesktopFile(const std::filesystem::path& file,
                                                               std::string_view locale) {
    const std::string messages =
        locale.empty() ? LinuxApplicationLocatorBackend::systemEnvironment().messagesLocale
                       : std::string(locale);
    std::optional<DesktopApplication> application =
        LinuxApplicationLocatorBackend::systemIndex()->applicationOfFile(file, messages);
    if (!application) {
        return std::nullopt;
    }
    const AdapterType type = AdapterRegistry::defaultAdapterType(application->storedIdentifier);
    return ApplicationCandidate{
        .bundleIdentifier = std::move(application->storedIdentifier),
        .displayName = std::move(application->name),
        .adapterType = type,
    };
}

std::vector<PickableApplication> pickableApplications(AppState& state) {
    std::vector<WritingApplication> stored;
    try {
        stored = repository(state).all();
    } catch (const LexmoorError&) {
        // Unreadable: none is marked; adding a recorded one still switches its row on again.
    }
    std::vector<PickableApplication> pickable;
    for (ListedApplication& listed : ApplicationLocator::listedApplications()) {
        // Quorvane itself is never tracked.
        if (listed.bundleIdentifier == kOwnBundleIdentifier) {
            continue;
        }
        // A row under the id its windows had before is this application already: choosing it
        // takes up that row rather than making a second one for one editor.
        std::optional<std::string> recordedID =
            standingRowID(stored, listed.bundleIdentifier, listed.formerBundleIdentifiers);
        const AdapterType type = AdapterRegistry::defaultAdapterType(listed.bundleIdentifier);
        pickable.push_back(PickableApplication{
            .candidate = {.bundleIdentifier = std::move(listed.bundleIdentifier),
                          .displayName = std::move(listed.displayName),
                          .adapterType = type},
            .icon = std::move(listed.icon),
            .recordedID = std::move(recordedID),
        });
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(pickable.begin(), pickable.end(),
                     [&collator](const PickableApplication& a, const PickableApplication& b) {
                         return collator.compare(QString::fromStdString(a.candidate.displayName),
                                                 QString::fromStdString(b.candidate.displayName)) <
                                0;
                     });
    return pickable;
}

std::optional<std::string> recordedRowOf(AppState& state, const ApplicationCandidate& candidate) {
    std::vector<WritingApplication> stored;
    try {
        stored = repository(state).all();
    } catch (const LexmoorError&) {
        return std::nullopt;
    }
    std::vector<std::string> former;
    for (ListedApplication& listed : ApplicationLocator::listedApplications()) {
        if (listed.bundleIdentifier == candidate.bundleIdentifier) {
            former = std::move(listed.formerBundleIdentifiers);
            break;
        }
    }
    return standingRowID(stored, candidate.bundleIdentifier, former);
}

std::optional<std::string> recordApplication(AppState& state, const ApplicationCandidate& candidate,
                                             const std::optional<std::string>& recordedID) {
    std::optional<WritingApplication> stored;
    if (recordedID) {
        try {
            stored = repository(state).find(*recordedID);
        } catch (const LexmoorError&) {
            // Whether that row is still there is unknown: an insert could make a second one.
            state.refresh();
            return std::nullopt;
        }
    }
    // Without a row found by the picker (or with one removed since), by the identifier.
    if (!stored) {
        stored = findRecorded(state, candidate.bundleIdentifier);
    }
    std::optional<std::string> chosenID;
    if (stored) {
        stored->enabled = true;
        stored->automaticTrackingEnabled = true;
        stored->updatedAt = now(state);
        try {
            repository(state).update(*stored);
        } catch (const LexmoorError&) {
            // The row stays as it was; it is still the writer's choice to select.
        }
        chosenID = stored->id;
    } else {
        const WritingApplication record = newRecord(state, candidate);
        try {
            repository(state).insert(record);
            chosenID = record.id;
        } catch (const LexmoorError&) {
            // Selecting an id no row carries would narrow tracking to nothing.
        }
    }
    if (chosenID) {
        selectApplication(state, *chosenID);
    }
    state.refresh();
    return chosenID;
}

void selectApplication(AppState& state, const std::string& applicationID) {
    state.changeSettings([&applicationID](UserSettings& settings) {
        auto& selected = settings.selectedApplicationIDs;
        if (std::find(selected.begin(), selected.end(), applicationID) == selected.end()) {
            selected.push_back(applicationID);
        }
    });
}

void deselectApplication(AppState& state, const std::string& applicationID) {
    state.changeSettings([&applicationID](UserSettings& settings) {
        std::erase(settings.selectedApplicationIDs, applicationID);
    });
}

void setApplicationEnabled(AppState& state, const WritingApplication& application, bool enabled) {
    WritingApplication changed = application;
    changed.enabled = enabled;
    changed.updatedAt = now(state);
    try {
        repository(state).update(changed);
    } catch (const LexmoorError&) {
        // The switch shows the stored value at the next load.
    }
    state.container().trackingEngine()->reloadSettings();
    state.refresh();
}

void removeApplication(AppState& state, const WritingApplication& application) {
    TrackingEngine& engine = *state.container().trackingEngine();
    const TrackingSnapshot snapshot = engine.snapshot();
    if (snapshot.currentSessionID) {
        bool belongs = snapshot.currentApplicationID == application.id;
        if (!belongs) {
            try {
                const std::optional<Session> open =
                    state.container().sessions()->session(*snapshot.currentSessionID);
                // A session not stored yet cannot be told apart: ending it loses nothing.
                belongs = !open || open->applicationID == application.id;
            } catch (const LexmoorError&) {
                belongs = true;
            }
        }
        if (belongs) {
            engine.endActiveSession();
        }
    }
    try {
        repository(state).delete_(application.id);
    } catch (const LexmoorError&) {
        // The card lists whatever the store still holds.
    }
    deselectApplication(state, application.id);
    state.refresh();
}

void seedApplications(AppState& state) {
    std::optional<std::vector<WritingApplication>> recorded;
    try {
        recorded = repository(state).all();
    } catch (const LexmoorError&) {
        // What is recorded is unknown: an insert could give an editor a second row.
    }
    if (recorded) {
        for (const AdapterRegistry::InstalledApplication& installed :
             AdapterRegistry::installedApplications()) {
            // A row no window of the editor meets does not count: the editor gets the row its
            // windows will meet, as the onboarding records it.
            if (installed.adapterType == AdapterType::browser ||
                installedApplicationRow(*recorded, installed.bundleIdentifier,
                                        installed.formerBundleIdentifiers) != nullptr) {
                continue;
            }
            try {
                repository(state).insert(
                    newRecord(state, ApplicationCandidate{
                                         .bundleIdentifier = installed.bundleIdentifier,
                                         .displayName = installed.displayName,
                                         .adapterType = installed.adapterType,
                                     }));
            } catch (const LexmoorError&) {
                // Dropped: the list shows what was stored.
            }
        }
    }
    state.container().trackingEngine()->reloadSettings();
    state.refresh();
}

// --- The card's list -------------------------------------------------------------------

ApplicationsModel::ApplicationsModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent) {
    connect(&state, &AppState::permissionStatusesChanged, this, &ScreenModel::requestLoad);
    // A poll that finds documents (or none) records or marks the Google Docs row.
    connect(&state, &AppState::googleDocsDocumentsChanged, this, &ScreenModel::requestLoad);
}

void ApplicationsModel::sortApplications(std::vector<WritingApplication>& applications) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QString, WritingApplication>> keyed;
    keyed.reserve(applications.size());
    for (WritingApplication& application : applications) {
        keyed.emplace_back(QString::fromStdString(application.displayName), std::move(application));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [&collator](const auto& a, const auto& b) {
        const bool exactA = supportsWordCount(a.second.adapterType);
        const bool exactB = supportsWordCount(b.second.adapterType);
        if (exactA != exactB) {
            return exactA;
        }
        return collator.compare(a.first, b.first) < 0;
    });
    applications.clear();
    for (auto& [name, application] : keyed) {
        applications.push_back(std::move(application));
    }
}

std::string ApplicationsModel::capabilitiesText(const WritingApplication& application) {
    const ApplicationCapabilities capabilities =
        AdapterRegistry::shared()
            ->adapter(application.bundleIdentifier, application.adapterType)
            ->capabilities();
    std::string text = capabilities.activeDocument ? "Document detection" : "Activity tracking";
    text += " · ";
    text += capabilities.wordCount ? "Word count" : "Word count unavailable";
    std::string details;
    const std::pair<bool, std::string_view> named[] = {
        {capabilities.documentPath, "paths"},
        {capabilities.projectDetection, "project detection"},
        {capabilities.changeDetection, "change detection"},
    };
    for (const auto& [present, name] : named) {
        if (present) {
            details += details.empty() ? "" : ", ";
            details += name;
        }
    }
    if (!details.empty()) {
        text += " · (" + details + ")";
    }
    return text;
}

void ApplicationsModel::load() {
    std::vector<WritingApplication> applications;
    try {
        applications = repository(state()).all();
    } catch (const LexmoorError&) {
        applications.clear();
    }
    sortApplications(applications);
    data_ = ApplicationsData{};
    for (WritingApplication& application : applications) {
        if (application.adapterType == AdapterType::googleDocs) {
            // A row the disconnect marked stays for its sessions' sake but is not shown.
            if (isDisconnectedGoogleDocs(application)) {
                continue;
            }
            data_.googleDocsConnected = true;
        }
        ApplicationRow row{
            .application = std::move(application),
            .capabilities = {},
            .exactCount = false,
        };
        row.capabilities = capabilitiesText(row.application);
        row.exactCount = supportsWordCount(row.application.adapterType);
        data_.rows.push_back(std::move(row));
    }
    for (const PermissionStatus& status : state().permissionStatuses()) {
        if (status.kind == PermissionKind::wordAutomation) {
            data_.automation = status.state;
        }
    }
}

}  // namespace lexmoor::app::settings
