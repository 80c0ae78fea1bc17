#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Session.h"
#include "screens/ScreenModel.h"
#include "store/SessionFilter.h"

namespace lexmoor::app::screens {

// One picker entry: an identifier and the text shown for it.
struct PickerChoice {
    std::string id;
    std::string title;
};

// What one load of the sessions list holds: the matching sessions, newest first, and the
// names that the rows and the pickers show.
struct SessionListData {
    std::vector<Session> sessions;
    // Every project, archived ones too, by title without regard to case.
    std::vector<PickerChoice> projects;
    // Every writing application, by display name without regard to case; an installed editor
    // recorded twice once, as the row its windows meet, whose choice shows both rows' sessions.
    std::vector<PickerChoice> applications;
    std::unordered_map<std::string, std::string> projectNames;
    std::unordered_map<std::string, std::string> applicationNames;
};

// The sessions list: the filter the table shows and the deletion of one session. One load
// reads the sessions once and the project and application lists once, for the rows and the
// pickers alike, per change of the filter or of the state's data; pointer, selection and
// menus read nothing.
class SessionListModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit SessionListModel(AppState& state, QObject* parent = nullptr);

    const SessionListData& data() const { return data_; }
    const SessionFilter& filter() const { return filter_; }
    // Every edit of the search field: the text as typed (not trimmed); empty is no search.
    void setSearchText(const std::string& text);
    // None: every project, application or type ("All ..."). A type of `unknown` is none too.
    void setProjectID(std::optional<std::string> projectID);
    void setApplicationID(std::optional<std::string> applicationID);
    void setSessionType(std::optional<SessionType> type);
    void clearFilter();
    bool isFilterEmpty() const { return filter_ == SessionFilter{}; }

    // The name the table shows for a session's project or application; none when it has none
    // or the name is unknown (the row shows "—").
    std::optional<std::string> projectName(const Session& session) const;
    std::optional<std::string> applicationName(const Session& session) const;

    // Deletes the session (the engine's open one is ended first, so nothing brings it back)
    // and refreshes the state: true. A failure goes to the state's alert and changes nothing.
    bool deleteSession(const std::string& sessionID);

  protected:
    void load() override;

  private:
    void setFilter(SessionFilter filter);

    SessionFilter filter_;
    SessionListData data_;
};

}  // namespace lexmoor::app::screens
