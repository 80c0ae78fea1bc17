#include "screens/work/GoalEditorView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/PlainText.h"
#include "design/WordCountField.h"
#include "screens/work/GoalEditorModel.h"

namespace lexmoor::app::screens {

GoalEditorView::GoalEditorView(AppState& state, QWidget* parent)
    : QWidget(parent), model_(new GoalEditorModel(state, this)) {
    setObjectName(QStringLiteral("goalEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    form_ = new QFormLayout();
    form_->setSpacing(12);
    form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    period_ = new QComboBox(this);
    period_->setObjectName(QStringLiteral("goalPeriod"));
    for (const auto& entry : EnumTable<GoalPeriod>::entries) {
        period_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    design::GlassLabeled::addRow(*form_, QStringLiteral("Period"),
                                 design::glassPicker(period_, this));

    metric_ = new QComboBox(this);
    metric_->setObjectName(QStringLiteral("goalMetric"));
    for (const auto& entry : EnumTable<GoalMetric>::entries) {
        metric_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    design::GlassLabeled::addRow(*form_, QStringLiteral("Metric"),
                                 design::glassPicker(metric_, this));

    target_ = new QLineEdit(QString::fromStdString(model_->target), this);
    target_->setObjectName(QStringLiteral("goalTarget"));
    targetCount_ = design::WordCountField::attach(*target_, targetOptions());
    design::GlassLabeled::addRow(*form_, QStringLiteral("Target"),
                                 targetCount_->withMessage(design::glassField(target_, this)));

    project_ = new QComboBox(this);
    project_->setObjectName(QStringLiteral("goalProject"));
    project_->addItem(QStringLiteral("Select…"), QString());
    for (const GoalEditorModel::ProjectChoice& choice : model_->projects()) {
        // Combo box items are plain text already.
        project_->addItem(QString::fromStdString(choice.title), QString::fromStdString(choice.id));
    }
    design::GlassLabeled::addRow(*form_, QStringLiteral("Project"),
                                 design::glassPicker(project_, this));
    column->addLayout(form_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("cancelGoal"));
    buttons->addWidget(cancel_);
    create_ = design::brandButton(QStringLiteral("Create"), true, this);
    create_->setObjectName(QStringLiteral("createGoal"));
    buttons->addWidget(create_);
    column->addLayout(buttons);

    connect(period_, &QComboBox::currentIndexChanged, this, [this] {
        model_->period = static_cast<GoalPeriod>(period_->currentData().toInt());
        sync();
    });
    connect(metric_, &QComboBox::currentIndexChanged, this, [this] {
        model_->metric = static_cast<GoalMetric>(metric_->currentData().toInt());
        const QString before = targetCount_->isRefusing() ? targetCount_->refusal() : QString();
        // The target reads by the metric's grammar and says the metric's word.
        design::WordCountField::attach(*target_, targetOptions());
        sync();
        // The writer is on the metric: a target the new metric refuses is said where they are,
        // not only shown under a field they are not in.
        if (targetCount_->isRefusing() && targetCount_->refusal() != before &&
            !target_->hasFocus()) {
            design::speakNoticeInPlace(*metric_, targetCount_->refusal());
        }
    });
    connect(target_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->target = text.toStdString();
        sync();
    });
    connect(project_, &QComboBox::currentIndexChanged, this,
            [this] { model_->projectID = project_->currentData().toString().toStdString(); });
    connect(cancel_, &QAbstractButton::clicked, this, &GoalEditorView::finished);
    connect(create_, &QAbstractButton::clicked, this, [this] {
        if (!targetCount_->confirm()) {
            return;
        }
        if (model_->create()) {
            design::speakNotice(*this, QStringLiteral("Goal added"));
            Q_EMIT finished();
        }
    });
    sync();
}

design::WordCountOptions GoalEditorView::targetOptions() const {
    // Minutes may come in fractions; words and sessions are whole.
    return design::WordCountOptions{
        .emptyAllowed = false,
        .refusal = goalTargetRefusal(model_->metric),
        .reader = [metric = model_->metric](
                      const QString& text) { return goalTargetState(text.toStdString(), metric); },
        .answersAtOnce = true};
}

bool GoalEditorView::isProjectPickerShown() const {
    return form_->isRowVisible(project_->parentWidget());
}

void GoalEditorView::sync() {
    // Hidden, the picker keeps its choice: it still goes with the goal.
    form_->setRowVisible(project_->parentWidget(), model_->showsProjectPicker());
    create_->setEnabled(model_->canCreate());
}

}  // namespace lexmoor::app::screens
