#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/SessionRibbon.h"
#include "model/Date.h"
#include "model/Session.h"
#include "screens/writing/SessionListModel.h"
#include "shell/AppState.h"
#include "statistics/SessionTimeline.h"

namespace lexmoor::app::screens {

// The session detail sheet's fields, its timeline and ribbon, and its two actions. The fields
// start from the session the sheet was opened with, which itself never changes.
//
// A save writes only what the user changed, onto the stored record: a session open in the
// store may be the engine's live one, whose counts and times move on while the sheet is open,
// so the engine ends it first (when it still holds it) and the fields not edited keep the
// engine's final values. With nothing changed a save writes nothing, and a live session runs
// on.
class SessionDetailModel final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::string_view kRibbonStyleKey = "ribbonStyle";

    SessionDetailModel(AppState& state, Session session, QObject* parent = nullptr);

    const Session& session() const { return session_; }

    // Empty: Unassigned.
    std::string projectID;
    SessionType sessionType;
    Date startedAt;
    // For a session open when the sheet was built: the moment it was built.
    Date endedAt;
    bool isOpen;
    // Not rounded: the stored seconds are kept unless this is edited.
    double activeMinutes;
    std::string notes;

    // "In progress" can change only for a session open in the store: switching it on for a
    // closed one would leave an open session that nothing ends.
    bool canChangeInProgress() const { return session_.isOpen(); }
    bool hasChanges() const;

    // Every project, archived ones too, in the service's order; empty when the read fails.
    const std::vector<PickerChoice>& projects() const { return projects_; }

    // Read each time the sheet is shown.
    void loadTimeline();
    const std::optional<SessionTimeline>& timeline() const { return timeline_; }
    // From the timeline once loaded, else from the session alone: the same seed either way.
    SessionRibbon ribbon() const;

    // The stored preference, "emberTrail" when absent; written at once when picked.
    std::string ribbonStyleRaw() const;
    void setRibbonStyleRaw(const std::string& raw);

    // Stores the changes and refreshes the state (nothing with no change): true, the sheet
    // closes. True as well when the engine discarded the session on ending it. A failing
    // store sets the state's alert: false, the fields as they were.
    bool save();
    bool deleteSession();

  private:
    Date builtAt_;
    QPointer<AppState> state_;
    const Session session_;
    std::vector<PickerChoice> projects_;
    std::optional<SessionTimeline> timeline_;
};

}  // namespace lexmoor::app::screens
