#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/SessionRibbon.h"
#include "model/Date.h"
#include "model/Session.h"
#include "model/TypedNumber.h"
#include "screens/writing/SessionListModel.h"
#include "shell/AppState.h"
#include "statistics/SessionTimeline.h"

namespace lexmoor::app::screens {

struct TypedMinutes {
    text::TypedNumberState state = text::TypedNumberState::empty;
    // The minutes, when complete; else 0.
    double value = 0;
};

// Minutes as typed or pasted, in the user's locale: blanks trimmed, an optional sign, digits
// that may be grouped as a word count's ("1,250"), then the locale's decimal point (a full stop
// too, where the locale's is no comma) and decimals. Nothing else: no exponent, no letter.
TypedMinutes readTypedMinutes(const QString& typed);
// Minutes as the field shows them: at most two decimals, the locale's decimal point, no
// grouping ("20.58", "90").
QString typedMinutesText(double minutes);

// The session detail sheet's fields, its timeline and ribbon, and its two actions. The fields
// start from the session the sheet was opened with, which itself never changes.
//
// A save writes only what the user changed, onto the stored record: a session open in the
// store may be the engine's live one, whose counts and times move on while the sheet is open,
// so the engine ends it first (when it still holds it) and the fields not edited keep the
// engine's final values. With nothing changed a save writes nothing, and a live session runs
// on. A field left as it opened keeps its stored value exactly: times to the fraction of a
// second (the fields show minutes) and, with them, the recorded activity and focus ranges;
// active seconds the store holds beyond the session's length.
class SessionDetailModel final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::string_view kRibbonStyleKey = "ribbonStyle";

    SessionDetailModel(AppState& state, Session session, QObject* parent = nullptr);

    const Session& session() const { return session_; }

    // Empty: Unassigned.
    std::string projectID;
    SessionType sessionType;
    // Set through editStart() and editEnd() from what a field shows.
    Date startedAt;
    // For a session open when the sheet was built: the moment it was built.
    Date endedAt;
    bool isOpen;
    // Not rounded: the stored seconds are kept unless this is edited (editActiveMinutes()).
    double activeMinutes;
    std::string notes;

    // "In progress" can change only for a session open in the store: switching it on for a
    // closed one would leave an open session that nothing ends.
    bool canChangeInProgress() const { return session_.isOpen(); }
    bool hasChanges() const;

    // A time as its field shows it, to the minute: one showing the minute the field opened
    // with stands for the time it opened with, seconds and all, so a field typed back to what
    // it showed moves nothing.
    void editStart(Date shown);
    void editEnd(Date shown);
    // Whether the start or the end differs from what the sheet opened with, "In progress"
    // included.
    bool timesChanged() const;
    // The start or the end differs from what was stored, by the writer's typing.
    bool timesTyped() const;
    // Why the edited times cannot be stored, as the fields show them: an end before the start,
    // or, where the writer typed either time, an end in the start's own minute (a session that
    // would last no time, with its recorded activity gone). No save stores them until one of
    // them is mended. Never for times left as they opened: a real session of a few seconds
    // keeps its start and end in one minute.
    enum class TimesRefusal { none, endAtStart, endBeforeStart };
    TimesRefusal timesRefusal() const;
    bool refusesTimes() const { return timesRefusal() != TimesRefusal::none; }

    // The longest active time the edited times hold, in minutes: from the start to the end, or
    // to now while "In progress" is on; the store keeps no more than that. While the edited
    // times are refused, the stored ones': nothing else would be stored.
    double activeMinutesLimit() const;
    // The minutes the field opens with: the stored seconds at the field's two decimals.
    const QString& openingMinutesText() const { return openingMinutesText_; }
    // The active minutes as the field shows them: the text it opened with stands for the
    // stored seconds, unrounded; text that reads no number leaves the last one.
    void editActiveMinutes(const QString& typed);
    // The active minutes as typed: complete only from 0 to the limit (allowing for the two
    // decimals the field shows), so no save shortens them in silence. The text the field opened
    // with stands for the stored seconds, which the edited times are checked against only once
    // they differ from the stored ones: untouched, the stored time is kept, whatever its length.
    // While the times are refused, they say what is wrong, and typed minutes are read against
    // the stored times until the times are mended.
    text::TypedNumberState activeMinutesState(const QString& typed) const;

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
    // closes. True as well when the engine discarded the session on ending it. Refused times
    // store nothing: false, the fields say why. A failing store sets the state's
    // alert: false, the fields as they were.
    bool save();
    bool deleteSession();

  private:
    Date builtAt_;
    QString openingMinutesText_;
    QPointer<AppState> state_;
    const Session session_;
    std::vector<PickerChoice> projects_;
    std::optional<SessionTimeline> timeline_;
};

}  // namespace lexmoor::app::screens
