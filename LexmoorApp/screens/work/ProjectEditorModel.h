#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>

#include "model/Date.h"
#include "model/Project.h"
#include "model/TypedNumber.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// Text trimmed of space separators and tabs at both ends; line breaks stay.
QString trimmedBlanks(const QString& text);
// A word count as typed or pasted, as the word-count field reads it: blanks trimmed, an
// optional "+" or "-", decimal digits within the signed 64-bit range, grouped or not by the
// thousands separators of the default locale ("12,000" is 12000).
text::TypedCount readWordCount(const QString& text);
// The count, when the text is one; otherwise none.
std::optional<std::int64_t> parseWordCount(const QString& text);

// The project editor's fields and its save. Create mode stores a new project (default
// milestones, the first project becoming current); edit mode stores the edited copy, in which
// a field left with the text it opened with keeps its stored value exactly: a target or
// starting words below 0 (older data, or the engine's signed adjustment) stay, and are refused
// only once retyped; a deadline on the day it opened on keeps its time to the fraction.
class ProjectEditorModel final : public QObject {
    Q_OBJECT

  public:
    ProjectEditorModel(AppState& state, std::optional<Project> project, QObject* parent = nullptr);

    QString title;
    ProjectType type = ProjectType::novel;
    ProjectStatus status = ProjectStatus::planning;
    QString description;
    QString target;
    QString startingWords;
    bool hasDeadline = false;

    bool isEditing() const { return project_.has_value(); }
    // Fills the fields from the project (edit mode); nothing in create mode.
    void load();
    bool canSave() const { return !trimmedBlanks(title).isEmpty(); }
    // Whether each number field is a count or empty (no target; 0 starting words), or the
    // text it opened with (the stored number). A save refuses any other text rather than store
    // it as no target.
    bool targetReads() const;
    bool startingWordsRead() const;
    // The number field's text as read for the field: complete for the text it opened with.
    text::TypedNumberState targetState(const QString& typed) const;
    text::TypedNumberState startingWordsState(const QString& typed) const;

    // The deadline: picking a day keeps the time of day it had.
    Date deadline() const { return deadline_; }
    QDate deadlineDay() const;
    void setDeadlineDay(const QDate& day);

    // Stores and refreshes: true (the sheet closes). A number field that does not read stores
    // nothing and keeps every field: false, the fields say why. A failure sets the state's
    // alert and keeps every field: false. After a create whose status could not be stored, a retry
    // updates the created project instead of creating another.
    bool save();

  private:
    Project edited(Project project) const;

    // The fields' texts as load() filled them; empty in create mode.
    struct Opened {
        QString title;
        QString description;
        QString target;
        QString startingWords;
    };

    QPointer<AppState> state_;
    std::optional<Project> project_;
    Opened opened_;
    Date deadline_;
};

}  // namespace lexmoor::app::screens
