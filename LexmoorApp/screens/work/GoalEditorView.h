#pragma once

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLineEdit;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class BrandButton;
class WordCountField;
struct WordCountOptions;
}  // namespace lexmoor::app::design

namespace lexmoor::app::screens {

class GoalEditorModel;

// The content of the "New goal" sheet: period, metric, target and, for project and deadline
// goals, the project; Cancel and Create. Create stays disabled while the target does not read
// as the metric's target (a whole number of words or sessions, or of minutes with fractions, 0
// or more), and the field says why at once. A failed
// create leaves every field as typed (the state's alert says why).
class GoalEditorView final : public QWidget {
    Q_OBJECT

  public:
    explicit GoalEditorView(AppState& state, QWidget* parent = nullptr);

    GoalEditorModel& model() const { return *model_; }
    QComboBox& periodPicker() const { return *period_; }
    QComboBox& metricPicker() const { return *metric_; }
    QLineEdit& targetField() const { return *target_; }
    QComboBox& projectPicker() const { return *project_; }
    bool isProjectPickerShown() const;
    design::BrandButton& cancelButton() const { return *cancel_; }
    design::BrandButton& createButton() const { return *create_; }

  Q_SIGNALS:
    // Created, or cancelled: the sheet closes.
    void finished();

  private:
    // The target field's grammar and word, by the metric chosen.
    design::WordCountOptions targetOptions() const;
    void sync();

    GoalEditorModel* model_;
    QFormLayout* form_;
    QComboBox* period_;
    QComboBox* metric_;
    QLineEdit* target_;
    design::WordCountField* targetCount_;
    QComboBox* project_;
    design::BrandButton* cancel_;
    design::BrandButton* create_;
};

}  // namespace lexmoor::app::screens
