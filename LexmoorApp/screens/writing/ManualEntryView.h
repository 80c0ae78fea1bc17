#pragma once

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
class Stepper;
class WordCountField;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class ManualEntryModel;

// The content of the "Add manual entry" sheet: project, date, hours and minutes, net words,
// type and notes; Cancel and Add. Add stays disabled while a figure is refused (the hours or
// minutes out of their range or no whole number, the words no count it can record), and the
// refused field says why under it. A failed add leaves every field as typed (the state's
// alert says why).
class ManualEntryView final : public QWidget {
    Q_OBJECT

  public:
    explicit ManualEntryView(AppState& state, QWidget* parent = nullptr);

    // The sheet (540 × 560) around a fresh form; deletes itself when closed.
    static design::BrandedSheet* makeSheet(AppState& state, QWidget* parent);

    ManualEntryModel& model() const { return *model_; }
    QComboBox& projectPicker() const { return *project_; }
    QDateTimeEdit& dateField() const { return *date_; }
    design::Stepper& hoursField() const { return *hours_; }
    design::Stepper& minutesField() const { return *minutes_; }
    QLineEdit& wordsField() const { return *words_; }
    design::WordCountField& wordsCount() const { return *wordsCount_; }
    QComboBox& typePicker() const { return *type_; }
    QPlainTextEdit& notesField() const { return *notes_; }
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& addButton() const { return *add_; }

  Q_SIGNALS:
    // The session is recorded; finished() follows.
    void added(const QString& sessionID);
    // Added, or cancelled: the sheet closes.
    void finished();

  private:
    // Shows every refused field's word: true when none is refused.
    bool acceptsEveryFigure() const;
    void updateAdd();

    ManualEntryModel* model_;
    QComboBox* project_;
    QDateTimeEdit* date_;
    design::Stepper* hours_;
    design::Stepper* minutes_;
    QLineEdit* words_;
    design::WordCountField* wordsCount_;
    QComboBox* type_;
    QPlainTextEdit* notes_;
    design::BrandButton* cancel_;
    design::BrandButton* add_;
};

}  // namespace lexmoor::app::screens
