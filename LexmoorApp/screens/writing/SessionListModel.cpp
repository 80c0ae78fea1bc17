#include "screens/writing/SessionListModel.h"

#include <QString>
#include <algorithm>
#include <exception>

#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/StandingApplicationRow.h"

namespace lexmoor::app::screens {

namespace {

// Case-insensitive order of titles as the pickers show them; equal titles keep their ids'
// order so every load lists them alike.
void sortByTitle(std::vector<PickerChoice>& choices) {
    std::stable_sort(choices.begin(), choices.end(),
                     [](const PickerChoice& left, const PickerChoice& right) {
                         const int order =
                             QString::fromStdString(left.title)
                                 .compare(QString::fromStdString(right.title), Qt::CaseInsensitive);
                         return order != 0 ? order < 0 : left.id < right.id;
                     });
}

std::optional<std::string> lookUp(const std::unordered_map<std::string, std::string>& names,
                                  const std::optional<std::string>& id) {
    if (!id) {
        return std::nullopt;
    }
    const auto found = names.find(*id);
    return found == names.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace

SessionListModel::SessionListModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void SessionListModel::setFilter(SessionFilter filter) {
    if (filter == filter_) {
        return;
    }
    filter_ = std::move(filter);
    requestLoad();
}

void SessionListModel::setSearchText(const std::string& text) {
    SessionFilter next = filter_;
    next.searchText = text.empty() ? std::nullopt : std::optional<std::string>(text);
    setFilter(std::move(next));
}

void SessionListModel::setProjectID(std::optional<std::string> projectID) {
    SessionFilter next = filter_;
    next.projectID = std::move(projectID);
    setFilter(std::move(next));
}

void SessionListModel::setApplicationID(std::optional<std::string> applicationID) {
    SessionFilter next = filter_;
    next.applicationID = std::move(applicationID);
    setFilter(std::move(next));
}

void SessionListModel::setSessionType(std::optional<SessionType> type) {
    SessionFilter next = filter_;
    next.sessionType = type == SessionType::unknown ? std::nullopt : type;
    setFilter(std::move(next));
}

void SessionListModel::clearFilter() {
    setFilter(SessionFilter{});
}

std::optional<std::string> SessionListModel::projectName(const Session& session) const {
    return lookUp(data_.projectNames, session.projectID);
}

std::optional<std::string> SessionListModel::applicationName(const Session& session) const {
    return lookUp(data_.applicationNames, session.applicationID);
}

void SessionListModel::load() {
    AppContainer& container = state().container();
    SessionListData next;
    // The picker's entry of an installed editor and the other rows recorded for it.
    std::unordered_map<std::string, std::vector<std::string>> sameApplication;
    try {
        const std::vector<WritingApplication> recorded = container.applicationRepository().all();
        // An editor an earlier version recorded twice is one entry, the row its windows meet
        // (else its first), whose choice shows the sessions of both.
        std::vector<bool> folded(recorded.size(), false);
        for (const ApplicationRows& rows :
             installedApplicationRows(recorded, withListedApplications({}))) {
            if (rows.twins.empty()) {
                continue;
            }
            const WritingApplication* shown = rows.standing ? rows.standing : rows.twins.front();
            auto& others = sameApplication[shown->id];
            for (const WritingApplication* twin : rows.twins) {
                if (twin != shown) {
                    folded[static_cast<std::size_t>(twin - recorded.data())] = true;
                    others.push_back(twin->id);
                }
            }
        }
        for (std::size_t index = 0; index < recorded.size(); ++index) {
            const WritingApplication& application = recorded[index];
            next.applicationNames.emplace(application.id, application.displayName);
            if (!folded[index]) {
                next.applications.push_back({application.id, application.displayName});
            }
        }
    } catch (const std::exception&) {
    }
    try {
        SessionFilter query = filter_;
        if (query.applicationID) {
            const auto same = sameApplication.find(*query.applicationID);
            if (same != sameApplication.end()) {
                query.sameApplicationIDs = same->second;
            }
        }
        next.sessions = container.sessions()->sessions(query);
    } catch (const std::exception&) {
        // A failing read shows the empty state.
    }
    try {
        for (const Project& project : container.projects()->allProjects(true)) {
            next.projectNames.emplace(project.id, project.title);
            next.projects.push_back({project.id, project.title});
        }
    } catch (const std::exception&) {
    }
    sortByTitle(next.projects);
    sortByTitle(next.applications);
    data_ = std::move(next);
}

bool SessionListModel::deleteSession(const std::string& sessionID) {
    try {
        state().container().sessions()->deleteSession(sessionID);
    } catch (const std::exception& error) {
        state().setAlertMessage(std::string(error.what()));
        return false;
    }
    state().refresh();
    return true;
}

}  // namespace lexmoor::app::screens
