#include "screens/work/ProjectEditorView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/DateFieldKeys.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/WordCountField.h"
#include "screens/work/ProjectEditorModel.h"

namespace lexmoor::app::screens {

ProjectEditorView::ProjectEditorView(AppState& state, std::optional<Project> project,
                                     QWidget* parent)
    : QWidget(parent), model_(new ProjectEditorModel(state, std::move(project), this)) {
    setObjectName(QStringLiteral("projectEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    form_ = new QFormLayout();
    form_->setSpacing(10);
    form_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("projectTitleField"));
    design::GlassLabeled::addRow(*form_, QStringLiteral("Title"), design::glassField(title_, this));

    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("projectTypePicker"));
    for (const auto& entry : EnumTable<ProjectType>::entries) {
        type_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    design::GlassLabeled::addRow(*form_, QStringLiteral("Type"), design::glassPicker(type_, this));

    status_ = new QComboBox(this);
    status_->setObjectName(QStringLiteral("projectStatusPicker"));
    for (const auto& entry : EnumTable<ProjectStatus>::entries) {
        status_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    design::GlassLabeled::addRow(*form_, QStringLiteral("Status"),
                                 design::glassPicker(status_, this));

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("projectDescriptionField"));
    description_->setFixedHeight(60);
    // Tab goes on to the next field, as in any form; a description needs no tab character.
    description_->setTabChangesFocus(true);
    description_->setFrameShape(QFrame::NoFrame);
    description_->viewport()->setAutoFillBackground(false);
    design::GlassLabeled::addRow(*form_, QStringLiteral("Description"),
                                 design::glassField(description_, this));

    target_ = new QLineEdit(this);
    target_->setObjectName(QStringLiteral("projectTargetField"));
    // Empty is no target; the starting words of an empty field are 0. The text a field opened
    // with is the stored number, taken whatever it is until the writer types there.
    targetCount_ = design::WordCountField::attach(
        *target_, {.reader = [model = QPointer(model_)](const QString& text) {
            return model.isNull() ? text::TypedNumberState::unreadable : model->targetState(text);
        }});
    design::GlassLabeled::addRow(*form_, QStringLiteral("Target words"),
                                 targetCount_->withMessage(design::glassField(target_, this)));
    starting_ = new QLineEdit(this);
    starting_->setObjectName(QStringLiteral("projectStartingField"));
    startingCount_ = design::WordCountField::attach(
        *starting_, {.reader = [model = QPointer(model_)](const QString& text) {
            return model.isNull() ? text::TypedNumberState::unreadable
                                  : model->startingWordsState(text);
        }});
    design::GlassLabeled::addRow(*form_, QStringLiteral("Starting words"),
                                 startingCount_->withMessage(design::glassField(starting_, this)));

    deadlineToggle_ = new design::GlassToggle(QStringLiteral("Deadline"), this);
    deadlineToggle_->setObjectName(QStringLiteral("projectDeadlineToggle"));
    form_->addRow(deadlineToggle_);
    deadline_ = new QDateEdit(this);
    deadline_->setObjectName(QStringLiteral("projectDeadlinePicker"));
    deadline_->setCalendarPopup(true);
    deadline_->setDisplayFormat(design::Format::dateFieldFormat());
    deadline_->setFrame(false);
    // No range: a deadline in the past is kept as picked.
    deadline_->setMinimumDate(QDate(100, 1, 1));
    QWidget* deadlineGlass = design::glassControl(deadline_, this);
    deadlineRow_ = design::DateFieldKeys::attach(*deadline_).withMessage(deadlineGlass);
    design::GlassLabeled::addRow(*form_, QStringLiteral("Deadline"), deadlineRow_);
    column->addLayout(form_);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("cancelProject"));
    buttons->addWidget(cancel_);
    save_ = design::brandButton(QStringLiteral("Save"), true, this);
    save_->setObjectName(QStringLiteral("saveProject"));
    buttons->addWidget(save_);
    column->addLayout(buttons);

    model_->load();
    fill();

    connect(title_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->title = text;
        sync();
    });
    connect(type_, &QComboBox::currentIndexChanged, this,
            [this] { model_->type = static_cast<ProjectType>(type_->currentData().toInt()); });
    connect(status_, &QComboBox::currentIndexChanged, this, [this] {
        model_->status = static_cast<ProjectStatus>(status_->currentData().toInt());
    });
    connect(description_, &QPlainTextEdit::textChanged, this,
            [this] { model_->description = description_->toPlainText(); });
    connect(target_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->target = text; });
    connect(starting_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->startingWords = text; });
    connect(deadlineToggle_, &design::GlassToggle::toggled, this, [this](bool checked) {
        model_->hasDeadline = checked;
        sync();
    });
    connect(deadline_, &QDateEdit::dateChanged, this,
            [this](const QDate& day) { model_->setDeadlineDay(day); });
    connect(cancel_, &QAbstractButton::clicked, this, &ProjectEditorView::finished);
    connect(save_, &QAbstractButton::clicked, this, [this] {
        // Read before the save: a created project turns the model to editing it.
        const QString done =
            model_->isEditing() ? QStringLiteral("Project saved") : QStringLiteral("Project added");
        // A number that does not read keeps the sheet open, the first such field focused.
        const bool targetRead = targetCount_->confirm();
        const bool startingRead = targetRead ? startingCount_->confirm() : startingCount_->check();
        if (!targetRead || !startingRead) {
            return;
        }
        // A deadline's year typed in part is no day to store.
        if (model_->hasDeadline && !design::DateFieldKeys::attach(*deadline_).confirm()) {
            return;
        }
        if (model_->save()) {
            design::speakNotice(*this, done);
            Q_EMIT finished();
        }
    });
    sync();
}

design::BrandedSheet* ProjectEditorView::openSheet(AppState& state, std::optional<Project> project,
                                                   QWidget* parent) {
    const bool editing = project.has_value();
    auto* sheet = new design::BrandedSheet(
        editing ? QStringLiteral("Edit project") : QStringLiteral("New project"),
        QStringLiteral("A book, article or other long-form work."), "books.vertical", 560, 640,
        false, parent);
    sheet->setObjectName(QStringLiteral("projectEditorSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* editor = new ProjectEditorView(state, std::move(project), sheet);
    sheet->setContent(editor);
    sheet->setCancelButton(&editor->cancelButton());
    connect(editor, &ProjectEditorView::finished, sheet, &QDialog::accept);
    sheet->open();
    return sheet;
}

bool ProjectEditorView::isDeadlineShown() const {
    return form_->isRowVisible(deadlineRow_);
}

void ProjectEditorView::fill() {
    // Fields are plain text; the description editor takes plain text only.
    title_->setText(model_->title);
    type_->setCurrentIndex(type_->findData(static_cast<int>(model_->type)));
    status_->setCurrentIndex(status_->findData(static_cast<int>(model_->status)));
    description_->setPlainText(model_->description);
    target_->setText(model_->target);
    starting_->setText(model_->startingWords);
    deadlineToggle_->setChecked(model_->hasDeadline);
    deadline_->setDate(model_->deadlineDay());
}

void ProjectEditorView::sync() {
    form_->setRowVisible(deadlineRow_, model_->hasDeadline);
    save_->setEnabled(model_->canSave());
}

}  // namespace lexmoor::app::screens
