#include "screens/work/ProjectsView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/SmallViews.h"
#include "screens/ScreenPieces.h"
#include "screens/work/ProjectCard.h"
#include "screens/work/ProjectDetailView.h"
#include "screens/work/ProjectEditorView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

ProjectsGridView::ProjectsGridView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Projects"), parent),
      state_(state),
      model_(new ProjectsModel(state, this)) {
    setObjectName(QStringLiteral("projectsGrid"));
    attach(*model_);
    column().setSpacing(14);
    column().addWidget(new design::BrandHeader(QStringLiteral("Projects"),
                                               QStringLiteral("Books, articles and long-form work"),
                                               "books.vertical", this));
    auto* controls = new QHBoxLayout();
    controls->addStretch(1);
    QList<design::GlassSegmented::Option> filters;
    for (const ProjectFilter filter : kProjectFilters) {
        filters.append({static_cast<int>(filter), filterTitle(filter)});
    }
    filter_ = new design::GlassSegmented(filters, this);
    filter_->setObjectName(QStringLiteral("projectFilter"));
    filter_->setAccessibleName(QStringLiteral("Filter"));
    filter_->setFixedWidth(300);
    filter_->setSelection(static_cast<int>(model_->filter()));
    connect(filter_, &design::GlassSegmented::valueClicked, this, [this](const QVariant& value) {
        model_->setFilter(static_cast<ProjectFilter>(value.toInt()));
        filter_->setSelection(value);
    });
    controls->addWidget(filter_);
    sort_ = new QComboBox(this);
    sort_->setObjectName(QStringLiteral("projectSort"));
    sort_->setAccessibleName(QStringLiteral("Sort"));
    for (const ProjectSort sort : kProjectSorts) {
        sort_->addItem(sortTitle(sort), static_cast<int>(sort));
    }
    connect(sort_, &QComboBox::currentIndexChanged, this,
            [this] { model_->setSort(static_cast<ProjectSort>(sort_->currentData().toInt())); });
    design::GlassSurface* sortSurface = design::glassPicker(sort_, this);
    // A picker's name is its value on this desktop: an unseen label says what it orders.
    design::GlassLabeled::tieUnseen(*sort_, QStringLiteral("Sort"));
    sortSurface->setFixedWidth(150);
    controls->addWidget(sortSurface);
    design::BrandButton* add = design::brandButton(QStringLiteral("New Project"), true, this);
    add->setSymbol("plus");
    add->setObjectName(QStringLiteral("newProject"));
    connect(add, &QAbstractButton::clicked, this, &ProjectsGridView::openEditor);
    controls->addWidget(add);
    column().addLayout(controls);
    content_ = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(0, 6, 0, 0);
    column().addWidget(content_);
    column().addStretch(1);
    connect(model_, &ProjectsModel::arranged, this, &ProjectsGridView::render);
}

QList<ProjectCard*> ProjectsGridView::cards() const {
    return content_->findChildren<ProjectCard*>();
}

void ProjectsGridView::openEditor() {
    if (!sheet_.isNull()) {
        return;
    }
    sheet_ = ProjectEditorView::openSheet(state_, std::nullopt, this);
}

void ProjectsGridView::render() {
    // The card the focus stands on (or its button), by its project: the rebuilt card takes the
    // focus back, so new data never drops it, and keeps it in sight if the writer saw it.
    std::optional<std::string> focusedProject;
    bool onButton = false;
    bool inSight = false;
    if (QWidget* focused = window()->focusWidget();
        focused != nullptr && content_->isAncestorOf(focused)) {
        for (QWidget* up = focused; up != content_; up = up->parentWidget()) {
            if (auto* card = qobject_cast<ProjectCard*>(up)) {
                focusedProject = card->projectID();
                onButton = up != focused;
                inSight = design::FocusScroller::inSight(*focused);
                break;
            }
        }
    }
    auto& layout = static_cast<QVBoxLayout&>(*content_->layout());
    views::clearLayout(layout);
    const std::vector<ProjectCardData>& cards = model_->cards();
    if (cards.empty()) {
        auto* empty = new design::EmptyStateView(
            QStringLiteral("No projects"),
            QStringLiteral(
                "Create a project to associate your writing with a book, article, or thesis."),
            "books.vertical", content_);
        empty->setObjectName(QStringLiteral("projectsEmpty"));
        empty->setMinimumHeight(320);
        layout.addWidget(empty);
        return;
    }
    auto* grid = new AdaptiveGrid(260, 340, 16, content_);
    grid->setObjectName(QStringLiteral("projectsCards"));
    for (const ProjectCardData& data : cards) {
        auto* card = new ProjectCard(data, grid);
        // Queued: selecting rebuilds the screen, which must not delete the card in its own
        // event handler.
        connect(card, &ProjectCard::opened, model_, &ProjectsModel::select, Qt::QueuedConnection);
        connect(card, &ProjectCard::madeCurrent, model_, &ProjectsModel::setCurrent,
                Qt::QueuedConnection);
        grid->addItem(card);
    }
    layout.addWidget(grid);
    for (ProjectCard* card : grid->findChildren<ProjectCard*>()) {
        if (!focusedProject || card->projectID() != *focusedProject) {
            continue;
        }
        // The layout would show the new grid only a turn later, and a hidden control takes
        // no focus.
        grid->show();
        QWidget* target = onButton && card->setCurrentButton() != nullptr
                              ? static_cast<QWidget*>(card->setCurrentButton())
                              : card;
        // Neither by Tab nor by the mouse: the window keeps how the focus last moved.
        target->setFocus(Qt::OtherFocusReason);
        if (inSight) {
            design::FocusScroller::revealOnceSettled(*target);
        }
        break;
    }
}

ProjectsView::ProjectsView(AppState& state, QWidget* parent)
    : QWidget(parent), state_(state), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("projectsView"));
    grid_ = new ProjectsGridView(state, this);
    stack_->addWidget(grid_);
    connect(&state, &AppState::selectedProjectIDChanged, this, &ProjectsView::follow);
    follow();
}

void ProjectsView::follow() {
    const std::optional<std::string>& selected = state_.selectedProjectID();
    // The project whose page the writer leaves from inside it: back on the grid, the focus
    // goes to its card, where he opened it, rather than wherever the hidden page lets it fall.
    std::optional<std::string> leftFrom;
    if (page_ && (!selected || page_->projectID() != *selected)) {
        if (QWidget* focused = window()->focusWidget();
            focused != nullptr && page_->isAncestorOf(focused)) {
            leftFrom = page_->projectID();
        }
        stack_->removeWidget(page_);
        page_->deleteLater();
        page_ = nullptr;
    }
    if (selected && !page_) {
        page_ = new ProjectDetailView(state_, *selected, this);
        stack_->addWidget(page_);
    }
    QWidget* shown = page_ ? static_cast<QWidget*>(page_) : grid_;
    stack_->setCurrentWidget(shown);
    setWindowTitle(shown->windowTitle());
    if (!page_ && leftFrom) {
        for (ProjectCard* card : grid_->cards()) {
            if (card->projectID() == *leftFrom) {
                // Not a Tab: the window keeps how the writer last moved, so the card wears the
                // ring only if the keys took him back.
                card->setFocus(Qt::OtherFocusReason);
                design::FocusScroller::revealOnceSettled(*card);
                break;
            }
        }
    }
}

}  // namespace lexmoor::app::screens
