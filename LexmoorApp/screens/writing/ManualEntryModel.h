#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/SessionType.h"
#include "model/TypedNumber.h"
#include "screens/writing/SessionListModel.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// The net words as typed or pasted (UTF-8), read as any word count is: blanks trimmed, an
// optional "+" or "-", digits that may be grouped ("12,000", "12 000", the locale's own
// separator), within the signed 64-bit range. Anything else (an empty text, a decimal point,
// a letter, a sign alone) is none.
std::optional<std::int64_t> parseManualWords(std::string_view text);
// Whether the words can be recorded: complete for a count other than 0 whose magnitude the
// service can store as words removed; a count it cannot record is unreadable.
text::TypedNumberState manualWordsState(std::string_view text);

// The manual entry sheet's fields and its one action: a closed session written away from the
// computer. The fields start afresh for every sheet; the projects are read once, when it opens.
class ManualEntryModel final : public QObject {
    Q_OBJECT

  public:
    explicit ManualEntryModel(AppState& state, QObject* parent = nullptr);

    // Empty: no project.
    std::string projectID;
    // The minute the sheet opened, as the date field shows it (no seconds), until the field is
    // edited: the session's times and length then read as the detail shows them.
    Date date;
    int hours = 1;
    int minutes = 0;
    std::string words = "500";
    SessionType sessionType = SessionType::drafting;
    std::string notes;

    // Every project, archived ones too, in the service's order; empty when the read fails.
    const std::vector<PickerChoice>& projects() const { return projects_; }
    std::optional<std::int64_t> wordValue() const { return parseManualWords(words); }
    // Words that parse, are not 0, and have a magnitude the service can store as words removed.
    bool canAdd() const;
    double activeSeconds() const;

    // Records the session, publishes the community figures and refreshes the state: true.
    // Words that cannot be added do nothing; a failing store sets the state's alert. Both
    // false, the fields as they were.
    bool add();
    // The session the last add recorded.
    const std::optional<std::string>& addedSessionID() const { return added_; }

  private:
    QPointer<AppState> state_;
    std::optional<std::string> added_;
    std::vector<PickerChoice> projects_;
};

}  // namespace lexmoor::app::screens
