#include "screens/writing/ManualEntryView.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/DateFieldKeys.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Stepper.h"
#include "design/WordCountField.h"
#include "screens/ScreenPieces.h"
#include "screens/writing/ManualEntryModel.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;

ManualEntryView::ManualEntryView(AppState& state, QWidget* parent)
    : QWidget(parent), model_(new ManualEntryModel(state, this)) {
    setObjectName(QStringLiteral("manualEntry"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* form = new QFormLayout();
    form->setSpacing(12);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    project_ = new QComboBox(this);
    project_->setObjectName(QStringLiteral("manualProject"));
    project_->addItem(QStringLiteral("Unassigned"), QString());
    for (const PickerChoice& choice : model_->projects()) {
        project_->addItem(QString::fromStdString(choice.title), QString::fromStdString(choice.id));
    }
    design::GlassLabeled::addRow(*form, QStringLiteral("Project"),
                                 design::glassPicker(project_, this));

    date_ = new QDateTimeEdit(design::Format::localDateTime(model_->date), this);
    date_->setObjectName(QStringLiteral("manualDate"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(design::Format::dateTimeFieldFormat());
    design::GlassLabeled::addRow(
        *form, QStringLiteral("Date"),
        design::DateFieldKeys::attach(*date_).withMessage(design::glassControl(date_, this)));

    auto* steppers = new QHBoxLayout();
    steppers->setSpacing(12);
    // Typed figures are read whole: "1.5" or "75" is refused under its field, never cut to 15
    // or 7.
    const auto stepper = [&](const char* name, int maximum, const QString& label,
                             const QString& refusal, int value) {
        auto* field = new design::Stepper(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setRange(0, maximum);
        field->setLabel(label + QLatin1Char(':'));
        // Its label shows what it counts; a screen reader needs it as the name.
        field->setAccessibleName(label);
        field->setValue(value);
        QWidget* glass = design::glassControl(field, this);
        QWidget* column = field->refuseOtherText(refusal).withMessage(glass);
        // The stepper keeps its own width; its refusal wraps under it.
        column->layout()->setAlignment(glass, Qt::AlignLeft);
        steppers->addWidget(column, 0, Qt::AlignTop);
        return field;
    };
    hours_ = stepper("manualHours", 24, QStringLiteral("Hours"),
                     QStringLiteral("Enter whole hours, 0 to 24"), model_->hours);
    minutes_ = stepper("manualMinutes", 59, QStringLiteral("Minutes"),
                       QStringLiteral("Enter whole minutes, 0 to 59"), model_->minutes);
    steppers->addStretch(1);
    form->addRow(steppers);

    words_ = new QLineEdit(QString::fromStdString(model_->words), this);
    words_->setObjectName(QStringLiteral("manualWords"));
    // A session may remove words: a negative count is taken, 0 is not.
    wordsCount_ = design::WordCountField::attach(
        *words_,
        design::WordCountOptions{
            .emptyAllowed = false,
            .refusal = QStringLiteral("Enter whole words other than 0, such as 500 or "
                                      "-300 for words removed"),
            .reader = [](const QString& text) { return manualWordsState(text.toStdString()); },
            .answersAtOnce = true});
    design::GlassLabeled::addRow(*form, QStringLiteral("Net words"),
                                 wordsCount_->withMessage(design::glassField(words_, this)));

    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("manualType"));
    for (const auto& entry : EnumTable<SessionType>::entries) {
        type_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    type_->setCurrentIndex(type_->findData(static_cast<int>(model_->sessionType)));
    design::GlassLabeled::addRow(*form, QStringLiteral("Type"), design::glassPicker(type_, this));

    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("manualNotes"));
    notes_->setFixedHeight(56);
    // Tab goes on to Add, as in any form; the notes need no tab character.
    notes_->setTabChangesFocus(true);
    notes_->setFrameShape(QFrame::NoFrame);
    notes_->viewport()->setAutoFillBackground(false);
    design::GlassLabeled::addRow(*form, QStringLiteral("Notes"), design::glassField(notes_, this));
    column->addLayout(form);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("cancelManualEntry"));
    buttons->addWidget(cancel_);
    add_ = design::brandButton(QStringLiteral("Add"), true, this);
    add_->setObjectName(QStringLiteral("addManualEntry"));
    buttons->addWidget(add_);
    column->addLayout(buttons);
    column->addWidget(textLabel(QStringLiteral("Sessions that add no words are not recorded."),
                                TextStyle::caption, TextTone::secondary, this, "manualNote"));
    column->addStretch(1);

    connect(project_, &QComboBox::currentIndexChanged, this,
            [this] { model_->projectID = project_->currentData().toString().toStdString(); });
    // Only an edit replaces the opening minute.
    connect(date_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        model_->date = Date(static_cast<double>(value.toMSecsSinceEpoch()) / 1000.0);
    });
    connect(hours_, &QSpinBox::valueChanged, this, [this](int value) { model_->hours = value; });
    connect(minutes_, &QSpinBox::valueChanged, this,
            [this](int value) { model_->minutes = value; });
    connect(words_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_->words = text.toStdString(); });
    // After the fields' own readers, which are connected first.
    for (QLineEdit* typed : {words_, hours_->editor(), minutes_->editor()}) {
        connect(typed, &QLineEdit::textChanged, this, &ManualEntryView::updateAdd);
    }
    // A year typed in part holds Add until it is given.
    connect(&design::DateFieldKeys::attach(*date_), &design::DateFieldKeys::refusalChanged, this,
            &ManualEntryView::updateAdd);
    connect(type_, &QComboBox::currentIndexChanged, this, [this] {
        model_->sessionType = static_cast<SessionType>(type_->currentData().toInt());
    });
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { model_->notes = notes_->toPlainText().toStdString(); });
    connect(cancel_, &QAbstractButton::clicked, this, &ManualEntryView::finished);
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (!acceptsEveryFigure()) {
            return;
        }
        if (model_->add()) {
            Q_EMIT added(QString::fromStdString(model_->addedSessionID().value_or("")));
            Q_EMIT finished();
        }
    });
    updateAdd();
}

bool ManualEntryView::acceptsEveryFigure() const {
    // Each field, so a refused one further down says so too.
    bool accepted = true;
    for (QLineEdit* typed : {hours_->editor(), minutes_->editor(), words_}) {
        accepted = design::WordCountField::of(*typed)->check() && accepted;
    }
    return accepted;
}

void ManualEntryView::updateAdd() {
    bool accepted = model_->canAdd() && design::DateFieldKeys::attach(*date_).refusal().isEmpty();
    for (QLineEdit* typed : {hours_->editor(), minutes_->editor(), words_}) {
        accepted = accepted && design::WordCountField::of(*typed)->accepts();
    }
    add_->setEnabled(accepted);
}

design::BrandedSheet* ManualEntryView::makeSheet(AppState& state, QWidget* parent) {
    auto* sheet = new design::BrandedSheet(
        QStringLiteral("Add manual entry"),
        QStringLiteral("Record writing done on paper, another computer, or offline."),
        "square.and.pencil", 540, 560, false, parent);
    sheet->setObjectName(QStringLiteral("manualEntrySheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new ManualEntryView(state, sheet);
    sheet->setContent(content);
    sheet->setCancelButton(&content->cancelButton());
    connect(content, &ManualEntryView::finished, sheet, &QDialog::accept);
    return sheet;
}

}  // namespace lexmoor::app::screens
