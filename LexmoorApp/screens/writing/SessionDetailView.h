#pragma once

#include <QPointer>
#include <QWidget>

#include "model/Session.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::charts {
class SessionRibbonView;
class SessionTimelineChart;
}  // namespace lexmoor::app::charts

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
class GlassToggle;
class WordCountField;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class SessionDetailModel;

// The content of the "Session detail" sheet: the session's project, type, start and end,
// active minutes and notes to correct, its word counts, its ribbon with a style picker and
// its anatomy; Delete (after a confirmation), Cancel and Save. The timeline is read each time
// the sheet is shown; a failed save or delete leaves every field as edited.
class SessionDetailView final : public QWidget {
    Q_OBJECT

  public:
    SessionDetailView(AppState& state, Session session, QWidget* parent = nullptr);

    // The sheet (660 × 740) around the detail of `session`; deletes itself when closed.
    static design::BrandedSheet* makeSheet(AppState& state, Session session, QWidget* parent);

    SessionDetailModel& model() const { return *model_; }
    // "Thursday, March 12, 2025 · 9:10 AM – 9:40 AM", following the edits; the stored span
    // while the edited times are refused.
    QString subtitle() const;

    QComboBox& projectPicker() const { return *project_; }
    QComboBox& typePicker() const { return *type_; }
    QDateTimeEdit& startField() const { return *start_; }
    QDateTimeEdit& endField() const { return *end_; }
    design::GlassToggle& inProgressToggle() const { return *inProgress_; }
    // Shown under the end, and the accessible description of both times, while the times are
    // refused (an end before the start, or typed into the start's minute); Save is held until
    // one of them is mended.
    QLabel& endRefusal() const { return *endRefusal_; }
    // Refused (Save held, a word under it) while its text is no number of minutes from 0 to
    // the session's length; the text it opened with only once the edited times are too short
    // for the stored time.
    QLineEdit& activeMinutesField() const { return *activeMinutes_; }
    design::WordCountField& activeMinutesCount() const { return *activeCount_; }
    QPlainTextEdit& notesField() const { return *notes_; }
    QComboBox& ribbonStylePicker() const { return *ribbonStyle_; }
    charts::SessionRibbonView& ribbonView() const { return *ribbon_; }
    // Null until a timeline is loaded.
    charts::SessionTimelineChart* anatomyChart() const { return anatomy_; }
    design::BrandButton& deleteButton() const { return *delete_; }
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& saveButton() const { return *save_; }
    // The deletion question while it is open.
    design::BrandedSheet* deleteConfirmation() const { return confirmation_; }

  Q_SIGNALS:
    // Subtitle follows the start, end and "In progress".
    void subtitleChanged(const QString& subtitle);
    // Saved, deleted or cancelled: the sheet closes.
    void finished();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void showRibbon();
    void showAnatomy();
    void confirmDelete();
    // Refuses times that end at or before the start, then answers the active minutes.
    void answerTimes();
    // Keeps the notes' caret in sight as the writer types down the field.
    void revealNotesCaret();
    // Reads the active minutes against the edited times, and says their range when refused.
    void answerActiveMinutes();
    // Save is enabled while the times and the minutes are taken.
    void holdSave();

    SessionDetailModel* model_;
    QScrollArea* page_;
    // The sheet opens with the focus on its first field, once.
    bool focusPlaced_ = false;
    QComboBox* project_;
    QComboBox* type_;
    QDateTimeEdit* start_;
    QDateTimeEdit* end_;
    design::GlassToggle* inProgress_;
    QLabel* endRefusal_;
    // The time fields' own descriptions, given back when the refusal goes.
    QString startDescription_;
    QString endDescription_;
    QLineEdit* activeMinutes_;
    design::WordCountField* activeCount_ = nullptr;
    QPlainTextEdit* notes_;
    QComboBox* ribbonStyle_;
    charts::SessionRibbonView* ribbon_;
    QWidget* anatomyArea_;
    QLabel* anatomyPlaceholder_;
    charts::SessionTimelineChart* anatomy_ = nullptr;
    design::BrandButton* delete_;
    design::BrandButton* cancel_;
    design::BrandButton* save_ = nullptr;
    QPointer<design::BrandedSheet> confirmation_;
};

}  // namespace lexmoor::app::screens
