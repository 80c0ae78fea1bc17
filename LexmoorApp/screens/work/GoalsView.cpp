#include "screens/work/GoalsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/BrandedSheet.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/PaletteFollowing.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/work/GoalEditorView.h"
#include "screens/work/GoalsModel.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

namespace {

const QColor kGreen(52, 168, 83);

}  // namespace

QString goalTargetFigure(double target) {
    if (!std::isfinite(target) || std::trunc(target) == target) {
        return truncatedFigure(target);
    }
    const QLocale locale;
    QString shown = locale.toString(target, 'f', 2);
    // "1.50" reads "1.5"; "2.00" (1.999 rounded) reads "2".
    while (shown.endsWith(QLatin1Char('0'))) {
        shown.chop(1);
    }
    if (shown.endsWith(locale.decimalPoint())) {
        shown.chop(locale.decimalPoint().size());
    }
    return shown;
}

QString goalAmounts(const GoalProgress& progress) {
    return truncatedFigure(progress.currentValue) + QStringLiteral(" of ") +
           goalTargetFigure(progress.goal.target) + QLatin1Char(' ') +
           QString::fromUtf8(unit(progress.goal.metric));
}

QString spokenGoal(const GoalCardData& card) {
    const Goal& goal = card.progress.goal;
    // Spoken whole: "min" said aloud is no unit, and a target of one is "1 session".
    const bool one = goal.target == 1.0;
    QString unitWord;
    switch (goal.metric) {
        case GoalMetric::words:
            unitWord = one ? QStringLiteral("word") : QStringLiteral("words");
            break;
        case GoalMetric::activeMinutes:
            unitWord = one ? QStringLiteral("minute") : QStringLiteral("minutes");
            break;
        case GoalMetric::sessions:
            unitWord = one ? QStringLiteral("session") : QStringLiteral("sessions");
            break;
    }
    QString spoken = QString::fromStdString(goalTitle(goal)) + QStringLiteral(" of ") +
                     goalTargetFigure(goal.target) + QLatin1Char(' ') + unitWord;
    if (card.projectTitle) {
        spoken += QStringLiteral(" for ") + QString::fromStdString(*card.projectTitle);
    }
    return spoken;
}

GoalsView::GoalsView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Goals"), parent),
      state_(state),
      model_(new GoalsModel(state, this)) {
    setObjectName(QStringLiteral("goalsView"));
    attach(*model_);
    column().addWidget(new design::BrandHeader(QStringLiteral("Goals"),
                                               QStringLiteral("Daily, weekly and project targets"),
                                               "target", this));
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    design::BrandButton* add = design::brandButton(QStringLiteral("New Goal"), true, this);
    add->setSymbol("plus");
    add->setObjectName(QStringLiteral("newGoal"));
    connect(add, &QAbstractButton::clicked, this, &GoalsView::openEditor);
    actions->addWidget(add);
    column().addLayout(actions);
    cards_ = new QVBoxLayout();
    cards_->setSpacing(20);
    column().addLayout(cards_);
    column().addStretch(1);
}

GoalsView::~GoalsView() = default;

void GoalsView::openEditor() {
    if (!sheet_.isNull()) {
        return;
    }
    sheet_ = new design::BrandedSheet(QStringLiteral("New goal"),
                                      QStringLiteral("Set a target to keep your streak alive."),
                                      "target", 520, 470, false, this);
    sheet_->setObjectName(QStringLiteral("goalEditorSheet"));
    sheet_->setAttribute(Qt::WA_DeleteOnClose);
    auto* editor = new GoalEditorView(state_, sheet_);
    sheet_->setContent(editor);
    sheet_->setCancelButton(&editor->cancelButton());
    connect(editor, &GoalEditorView::finished, sheet_, &QDialog::accept);
    // Window-modal and opened without a nested event loop.
    sheet_->open();
}

void GoalsView::render() {
    views::clearLayout(*cards_);
    const GoalsData& data = model_->data();
    if (data.cards.empty()) {
        auto* empty = new design::EmptyStateView(
            QStringLiteral("No goals yet"),
            QStringLiteral("Set daily, weekly, monthly, or project goals to track your progress."),
            "target", this);
        empty->setObjectName(QStringLiteral("goalsEmpty"));
        empty->setMinimumHeight(260);
        cards_->addWidget(empty);
        return;
    }
    for (std::size_t index = 0; index < data.cards.size(); ++index) {
        cards_->addWidget(goalCard(index));
    }
}

QWidget* GoalsView::goalCard(std::size_t index) {
    const GoalCardData& card = model_->data().cards[index];
    const GoalProgress& progress = card.progress;
    const Goal& goal = progress.goal;

    auto* surface = new design::GlassSurface(14, std::nullopt, this);
    surface->setObjectName(QStringLiteral("goalCard"));
    surface->setProperty("goalID", QString::fromStdString(goal.id));
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto* top = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    titles->addWidget(textLabel(QString::fromStdString(goalTitle(goal)), TextStyle::headline,
                                TextTone::primary, surface, "goalTitle"));
    if (card.projectTitle) {
        titles->addWidget(textLabel(QString::fromStdString(*card.projectTitle), TextStyle::caption,
                                    TextTone::secondary, surface, "goalProject"));
    }
    top->addLayout(titles);
    top->addStretch(1);
    auto* remove = new QToolButton(surface);
    remove->setObjectName(QStringLiteral("deleteGoal"));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    design::setSymbol(*remove, "trash", design::Theme::secondaryText, 16);
    // Every card has one: the name says which goal it deletes.
    nameForItem(*remove, QStringLiteral("Delete ") + spokenGoal(card));
    const std::string goalID = goal.id;
    connect(remove, &QToolButton::clicked, this, [this, goalID] { model_->deleteGoal(goalID); });
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* bar = new ProgressLine(std::min(progress.fraction, 1.0), surface);
    bar->setObjectName(QStringLiteral("goalBar"));
    column->addWidget(bar);

    auto* bottom = new QHBoxLayout();
    bottom->addWidget(textLabel(goalAmounts(progress), TextStyle::callout, TextTone::primary,
                                surface, "goalAmounts"));
    bottom->addStretch(1);
    if (progress.isComplete) {
        auto* complete = new QWidget(surface);
        complete->setObjectName(QStringLiteral("goalComplete"));
        auto* row = new QHBoxLayout(complete);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* seal = new QLabel(complete);
        seal->setPixmap(
            design::SymbolCatalogue::icon("checkmark.circle.fill", kGreen, 12).pixmap(12, 12));
        row->addWidget(seal);
        row->addWidget(textLabel(QStringLiteral("Complete"), TextStyle::caption, kGreen, complete,
                                 "goalCompleteText"));
        bottom->addWidget(complete);
    } else {
        bottom->addWidget(textLabel(design::Format::percent(progress.fraction), TextStyle::caption,
                                    TextTone::secondary, surface, "goalPercent"));
    }
    column->addLayout(bottom);
    return surface;
}

}  // namespace lexmoor::app::screens
