#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/ScreenView.h"
#include "screens/work/ProjectDetailModel.h"

class QVBoxLayout;

namespace lexmoor::app {
class AppState;
class FilePicker;
}  // namespace lexmoor::app

namespace lexmoor::app::design {
class BrandedSheet;
class GlassSegmented;
}  // namespace lexmoor::app::design

namespace lexmoor::app::charts {
class ProjectVelocityChart;
}

namespace lexmoor::app::screens {

// The page of one project, shown by the projects screen in place of its grid: header,
// progress, deadline plan, projections, charts, velocity and effort, then milestones,
// association rules, recent sessions and the deletion.
class ProjectDetailView final : public ScreenView {
    Q_OBJECT

  public:
    ProjectDetailView(AppState& state, std::string projectID, QWidget* parent = nullptr);
    ~ProjectDetailView() override;

    const std::string& projectID() const { return model_->projectID(); }
    ProjectDetailModel& model() const { return *model_; }
    // The folder dialog by default; tests answer it themselves.
    void setFilePicker(std::shared_ptr<FilePicker> picker) { picker_ = std::move(picker); }

    design::GlassSegmented& velocityPicker() const { return *velocityPicker_; }
    QLineEdit* milestoneField() const { return milestoneField_; }
    QAbstractButton* addMilestoneButton() const { return addMilestone_; }
    QLineEdit* ruleField() const { return ruleField_; }
    QComboBox* ruleTypePicker() const { return ruleType_; }
    QAbstractButton* addRuleButton() const { return addRule_; }

    // "Choose Folder…".
    void chooseFolder();
    // "Delete Project": the confirmation, opened without a nested event loop.
    void confirmDelete();
    QMessageBox* deleteConfirmation() const { return confirmation_; }
    // "Edit": the project editor for the loaded project.
    void openEditor();
    design::BrandedSheet* editorSheet() const { return sheet_; }

  protected:
    void render() override;

  private:
    // The page's cards, built afresh from the model's data.
    void buildContent();
    QWidget* header();
    QWidget* progressCards();
    QWidget* deadlinePlanCard();
    QWidget* projectionsCard();
    QWidget* charts();
    QWidget* velocityCard();
    QWidget* milestonesSection();
    QWidget* rulesSection();
    QWidget* sessionsSection();
    QWidget* dangerZone();
    void renderVelocity();
    // An Add's press: stores `typed` through `add`, which says what it stored ("Milestone
    // Act two") or nothing; `field` is the text kept for the form across rebuilds.
    void added(QString& field, const QString& typed,
               const std::function<std::optional<QString>(const QString&)>& add);

    AppState& state_;
    ProjectDetailModel* model_;
    std::shared_ptr<FilePicker> picker_;
    QVBoxLayout* content_;
    design::GlassSegmented* velocityPicker_;
    QPointer<charts::ProjectVelocityChart> velocity_;
    QPointer<QLineEdit> milestoneField_;
    QPointer<QAbstractButton> addMilestone_;
    QPointer<QLineEdit> ruleField_;
    QPointer<QComboBox> ruleType_;
    QPointer<QAbstractButton> addRule_;
    // Typed text and the chosen rule type survive a reload.
    QString newMilestone_;
    QString newRuleValue_;
    AssociationRule::RuleType newRuleType_ = AssociationRule::RuleType::folderPath;
    QPointer<QMessageBox> confirmation_;
    QPointer<design::BrandedSheet> sheet_;
};

}  // namespace lexmoor::app::screens
