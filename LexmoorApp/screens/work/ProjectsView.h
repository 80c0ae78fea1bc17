#pragma once

#include <QPointer>
#include <QWidget>

#include "design/BrandedSheet.h"
#include "screens/ScreenView.h"
#include "screens/work/ProjectDetailView.h"
#include "screens/work/ProjectsModel.h"

class QComboBox;
class QStackedLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::design {
class GlassSegmented;
}

namespace lexmoor::app::screens {

class AdaptiveGrid;
class ProjectCard;

// The projects grid: the header with the status filter, the order and "New Project", then a
// card per project, or "No projects".
class ProjectsGridView final : public ScreenView {
    Q_OBJECT

  public:
    explicit ProjectsGridView(AppState& state, QWidget* parent = nullptr);

    ProjectsModel& model() const { return *model_; }
    design::GlassSegmented& filterControl() const { return *filter_; }
    QComboBox& sortPicker() const { return *sort_; }
    QList<ProjectCard*> cards() const;
    // The open editor sheet, else null.
    design::BrandedSheet* editorSheet() const { return sheet_; }
    // Opens the editor for a new project; a second call while it is open does nothing.
    void openEditor();

  protected:
    void render() override;

  private:
    AppState& state_;
    ProjectsModel* model_;
    design::GlassSegmented* filter_;
    QComboBox* sort_;
    QWidget* content_;
    QPointer<design::BrandedSheet> sheet_;
};

// The projects section: the grid, or the page of `AppState::selectedProjectID` in its place
// while one is selected. The grid keeps its filter and order while the page shows.
class ProjectsView final : public QWidget {
    Q_OBJECT

  public:
    explicit ProjectsView(AppState& state, QWidget* parent = nullptr);

    ProjectsGridView& grid() const { return *grid_; }
    // The page shown in place of the grid, else null.
    ProjectDetailView* page() const { return page_; }

  private:
    void follow();

    AppState& state_;
    QStackedLayout* stack_;
    ProjectsGridView* grid_;
    QPointer<ProjectDetailView> page_;
};

}  // namespace lexmoor::app::screens
