#pragma once

#include <QWidget>
#include <optional>

#include "model/Project.h"

class QComboBox;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class BrandedSheet;
class GlassToggle;
class WordCountField;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class ProjectEditorModel;

// The content of the project sheet: title, type, status, description, target and starting
// words, an optional deadline day; Cancel and Save. Save stays disabled while the title is
// blank. A number field whose text is no count, or a deadline whose year is typed in part,
// keeps the sheet open and says so under the field. A failed save leaves every field as typed
// (the state's alert says why).
class ProjectEditorView final : public QWidget {
    Q_OBJECT

  public:
    ProjectEditorView(AppState& state, std::optional<Project> project, QWidget* parent = nullptr);

    // Opens the sheet ("New project" without a project, else "Edit project") window-modal,
    // without a nested event loop; it deletes itself when it closes.
    static design::BrandedSheet* openSheet(AppState& state, std::optional<Project> project,
                                           QWidget* parent);

    ProjectEditorModel& model() const { return *model_; }
    QLineEdit& titleField() const { return *title_; }
    QComboBox& typePicker() const { return *type_; }
    QComboBox& statusPicker() const { return *status_; }
    QPlainTextEdit& descriptionField() const { return *description_; }
    QLineEdit& targetField() const { return *target_; }
    QLineEdit& startingField() const { return *starting_; }
    design::GlassToggle& deadlineToggle() const { return *deadlineToggle_; }
    QDateEdit& deadlinePicker() const { return *deadline_; }
    bool isDeadlineShown() const;
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& saveButton() const { return *save_; }

  Q_SIGNALS:
    // Saved, or cancelled: the sheet closes.
    void finished();

  private:
    void fill();
    void sync();

    ProjectEditorModel* model_;
    QFormLayout* form_;
    QLineEdit* title_;
    QComboBox* type_;
    QComboBox* status_;
    QPlainTextEdit* description_;
    QLineEdit* target_;
    QLineEdit* starting_;
    design::WordCountField* targetCount_;
    design::WordCountField* startingCount_;
    design::GlassToggle* deadlineToggle_;
    QDateEdit* deadline_;
    // The deadline's row: its field, and its refusal under it.
    QWidget* deadlineRow_;
    design::BrandButton* cancel_;
    design::BrandButton* save_;
};

}  // namespace lexmoor::app::screens
