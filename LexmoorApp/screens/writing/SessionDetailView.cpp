#include "screens/writing/SessionDetailView.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/SessionRibbonView.h"
#include "charts/SessionTimelineChart.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/DateFieldKeys.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/RefusalSpeech.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "design/WordCountField.h"
#include "screens/ScreenPieces.h"
#include "screens/SpokenNames.h"
#include "screens/writing/SessionDetailModel.h"
#include "screens/writing/SessionsView.h"

namespace lexmoor::app::screens {

using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

QString countText(const std::optional<std::int64_t>& count) {
    return count ? design::Format::int_(*count) : QStringLiteral("—");
}

QString netText(const std::optional<std::int64_t>& net) {
    if (!net) {
        return QStringLiteral("—");
    }
    const QString grouped = design::Format::int_(*net);
    return *net >= 0 ? QLatin1Char('+') + grouped : grouped;
}

Date dateOf(const QDateTime& value) {
    return Date(static_cast<double>(value.toMSecsSinceEpoch()) / 1000.0);
}

QDateTimeEdit* dateField(Date value, const char* name, QWidget* parent) {
    auto* field = new QDateTimeEdit(design::Format::localDateTime(value), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCalendarPopup(true);
    field->setDisplayFormat(design::Format::dateTimeFieldFormat());
    return field;
}

QWidget* sectionColumn(QWidget* parent, int spacing, QVBoxLayout*& layout) {
    auto* section = new QWidget(parent);
    layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return section;
}

}  // namespace

SessionDetailView::SessionDetailView(AppState& state, Session session, QWidget* parent)
    : QWidget(parent), model_(new SessionDetailModel(state, std::move(session), this)) {
    setObjectName(QStringLiteral("sessionDetail"));
    const Session& original = model_->session();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(18);

    auto* scroll = page_ = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("detailPage"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    design::setSeeThroughContent(*scroll, page);
    auto* column = new QVBoxLayout(page);
    // The page keeps room at its edges for a focus ring around its controls, which the scroll
    // area would cut, and for its own ring, which lies inside its edge over what it shows: the
    // labels stand clear of both, with 2 px to spare. 4 px more on the right keep the fields
    // off the scroll bar.
    constexpr int ringRoom =
        std::max(design::FocusRing::kReach, design::FocusRing::kInsideDepth) + 2;
    column->setContentsMargins(ringRoom, ringRoom, 4 + ringRoom, ringRoom);
    column->setSpacing(18);
    outer->addWidget(scroll, 1);
    // Tab lands on the page itself (the keys scroll it): a screen reader hears what it is.
    speakAsPage(*scroll, QStringLiteral("Session detail"));

    // The fields.
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(10);
    int row = 0;
    // `labelled` is the row's control that takes the focus: a screen reader hears the label
    // with it.
    const auto addRow = [&](const QString& label, QWidget* control, QWidget* labelled) {
        QLabel* text = textLabel(label, TextStyle::body, TextTone::secondary, page);
        design::GlassLabeled::addRow(*grid, row, *text, *control, labelled);
        ++row;
    };

    project_ = new QComboBox(page);
    project_->setObjectName(QStringLiteral("detailProject"));
    project_->setMinimumWidth(220);
    project_->addItem(QStringLiteral("Unassigned"), QString());
    for (const PickerChoice& choice : model_->projects()) {
        project_->addItem(QString::fromStdString(choice.title), QString::fromStdString(choice.id));
    }
    // A project the list lacks (unreadable) stays unless another is picked.
    project_->setCurrentIndex(
        std::max(0, project_->findData(QString::fromStdString(model_->projectID))));
    addRow(QStringLiteral("Project"), design::glassPicker(project_, page), project_);

    type_ = new QComboBox(page);
    type_->setObjectName(QStringLiteral("detailType"));
    type_->setMinimumWidth(160);
    for (const auto& entry : EnumTable<SessionType>::entries) {
        type_->addItem(QString::fromUtf8(entry.display), static_cast<int>(entry.value));
    }
    type_->setCurrentIndex(type_->findData(static_cast<int>(model_->sessionType)));
    addRow(QStringLiteral("Type"), design::glassPicker(type_, page), type_);

    start_ = dateField(model_->startedAt, "detailStart", page);
    addRow(QStringLiteral("Start"),
           design::DateFieldKeys::attach(*start_).withMessage(design::glassControl(start_, page)),
           start_);

    // The end's row, with the word under it while the end comes before the start.
    auto* endColumn = new QWidget(page);
    auto* endColumnLayout = new QVBoxLayout(endColumn);
    endColumnLayout->setContentsMargins(0, 0, 0, 0);
    // As a refused number's word: clear of the focus ring around the field.
    endColumnLayout->setSpacing(design::FocusRing::kReach + 4);
    auto* endRow = new QWidget(endColumn);
    auto* endLayout = new QHBoxLayout(endRow);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->setSpacing(10);
    end_ = dateField(model_->endedAt, "detailEnd", endRow);
    end_->setEnabled(!model_->isOpen);
    endLayout->addWidget(design::glassControl(end_, endRow));
    inProgress_ = new design::GlassToggle(QStringLiteral("In progress"), endRow);
    inProgress_->setObjectName(QStringLiteral("detailInProgress"));
    inProgress_->setChecked(model_->isOpen);
    inProgress_->setEnabled(model_->canChangeInProgress());
    endLayout->addWidget(inProgress_);
    endColumnLayout->addWidget(design::DateFieldKeys::attach(*end_).withMessage(endRow));
    endRefusal_ = new QLabel(QStringLiteral("The end is before the start"), endColumn);
    endRefusal_->setObjectName(QStringLiteral("detailEndRefusal"));
    endRefusal_->setTextFormat(Qt::PlainText);
    endRefusal_->setWordWrap(true);
    design::WordCountField::styleAsRefusal(*endRefusal_);
    endRefusal_->hide();
    endColumnLayout->addWidget(endRefusal_);
    startDescription_ = start_->accessibleDescription();
    endDescription_ = end_->accessibleDescription();
    addRow(QStringLiteral("End"), endColumn, end_);

    activeMinutes_ = new QLineEdit(model_->openingMinutesText(), page);
    activeMinutes_->setObjectName(QStringLiteral("detailActiveMinutes"));
    answerActiveMinutes();
    auto* minutesSurface = design::glassField(activeMinutes_, page);
    minutesSurface->setFixedWidth(100);
    addRow(QStringLiteral("Active minutes"), activeCount_->withMessage(minutesSurface),
           activeMinutes_);

    auto* counts = new QWidget(page);
    auto* countsLayout = new QHBoxLayout(counts);
    countsLayout->setContentsMargins(0, 0, 0, 0);
    countsLayout->setSpacing(6);
    countsLayout->addWidget(
        textLabel(QStringLiteral("Start ") + countText(original.startingWordCount), TextStyle::body,
                  TextTone::secondary, counts, "detailStartWords"));
    countsLayout->addWidget(textLabel(QStringLiteral("End ") + countText(original.endingWordCount),
                                      TextStyle::body, TextTone::secondary, counts,
                                      "detailEndWords"));
    countsLayout->addWidget(textLabel(QStringLiteral("Net ") + netText(original.netWordChange),
                                      TextStyle::body, TextTone::secondary, counts,
                                      "detailNetWords"));
    addRow(QStringLiteral("Word counts"), counts, nullptr);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    // The ribbon.
    QVBoxLayout* ribbonLayout = nullptr;
    column->addWidget(sectionColumn(page, 8, ribbonLayout));
    auto* ribbonHeader = new QHBoxLayout();
    QLabel* ribbonTitle =
        textLabel(QStringLiteral("Session ribbon"), TextStyle::body, TextTone::secondary, page);
    ribbonHeader->addWidget(ribbonTitle);
    ribbonHeader->addStretch(1);
    ribbonStyle_ = new QComboBox(page);
    ribbonStyle_->setObjectName(QStringLiteral("detailRibbonStyle"));
    ribbonStyle_->setAccessibleName(QStringLiteral("Style"));
    for (const charts::RibbonStyle style : charts::RibbonStyle::allCases()) {
        ribbonStyle_->addItem(style.label(),
                              QString::fromUtf8(style.rawValue().data(),
                                                static_cast<qsizetype>(style.rawValue().size())));
    }
    auto* styleSurface = design::glassPicker(ribbonStyle_, page);
    // A picker's name is its value on this desktop: the title above says what it picks.
    design::GlassLabeled::tie(*ribbonTitle, *ribbonStyle_);
    styleSurface->setFixedWidth(150);
    ribbonHeader->addWidget(styleSurface);
    ribbonLayout->addLayout(ribbonHeader);
    ribbon_ = new charts::SessionRibbonView(page);
    ribbon_->setObjectName(QStringLiteral("detailRibbon"));
    ribbon_->setFixedHeight(44);
    ribbonLayout->addWidget(ribbon_);

    // The anatomy.
    QVBoxLayout* anatomyLayout = nullptr;
    anatomyArea_ = sectionColumn(page, 8, anatomyLayout);
    column->addWidget(anatomyArea_);
    anatomyLayout->addWidget(textLabel(QStringLiteral("Session anatomy"), TextStyle::body,
                                       TextTone::secondary, anatomyArea_));
    anatomyPlaceholder_ = textLabel(QStringLiteral("No activity detail recorded for this session."),
                                    TextStyle::callout, TextTone::secondary, anatomyArea_,
                                    "detailAnatomyPlaceholder");
    anatomyLayout->addWidget(anatomyPlaceholder_);

    // The notes.
    QVBoxLayout* notesLayout = nullptr;
    column->addWidget(sectionColumn(page, 6, notesLayout));
    notesLayout->addWidget(
        textLabel(QStringLiteral("Notes"), TextStyle::body, TextTone::secondary, page));
    notes_ = new QPlainTextEdit(page);
    notes_->setObjectName(QStringLiteral("detailNotes"));
    notes_->setPlainText(QString::fromStdString(model_->notes));
    notes_->setMinimumHeight(70);
    // Tab goes on to the buttons, as in any form; the notes need no tab character.
    notes_->setTabChangesFocus(true);
    // The caption above is no label a screen reader ties to the field.
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setFrameShape(QFrame::NoFrame);
    notes_->viewport()->setAutoFillBackground(false);
    notesLayout->addWidget(design::glassField(notes_, page));
    column->addStretch(1);

    // The buttons.
    auto* buttons = new QHBoxLayout();
    delete_ = design::brandButton(QStringLiteral("Delete"), false, this);
    delete_->setObjectName(QStringLiteral("detailDelete"));
    delete_->setSymbol("trash");
    delete_->setDestructive(true);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("detailCancel"));
    buttons->addWidget(cancel_);
    save_ = design::brandButton(QStringLiteral("Save"), true, this);
    save_->setObjectName(QStringLiteral("detailSave"));
    buttons->addWidget(save_);
    outer->addLayout(buttons);

    {
        const QString stored = QString::fromStdString(model_->ribbonStyleRaw());
        const QSignalBlocker block(ribbonStyle_);
        ribbonStyle_->setCurrentIndex(std::max(0, ribbonStyle_->findData(stored)));
    }
    showRibbon();

    connect(project_, &QComboBox::activated, this,
            [this] { model_->projectID = project_->currentData().toString().toStdString(); });
    connect(type_, &QComboBox::activated, this, [this] {
        model_->sessionType = static_cast<SessionType>(type_->currentData().toInt());
    });
    // The fields write the model only when edited, so untouched times keep their seconds.
    // The times bound the active minutes: the refusal follows them.
    connect(start_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        model_->editStart(dateOf(value));
        answerTimes();
        Q_EMIT subtitleChanged(subtitle());
    });
    for (QDateTimeEdit* field : {start_, end_}) {
        connect(&design::DateFieldKeys::attach(*field), &design::DateFieldKeys::refusalChanged,
                this, &SessionDetailView::answerTimes);
    }
    connect(end_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        model_->editEnd(dateOf(value));
        answerTimes();
        Q_EMIT subtitleChanged(subtitle());
    });
    connect(inProgress_, &design::GlassToggle::toggled, this, [this](bool on) {
        model_->isOpen = on;
        end_->setEnabled(!on);
        answerTimes();
        Q_EMIT subtitleChanged(subtitle());
    });
    connect(activeMinutes_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->editActiveMinutes(text);
        holdSave();
    });
    connect(notes_, &QPlainTextEdit::textChanged, this,
            [this] { model_->notes = notes_->toPlainText().toStdString(); });
    connect(notes_, &QPlainTextEdit::cursorPositionChanged, this,
            &SessionDetailView::revealNotesCaret);
    connect(ribbonStyle_, &QComboBox::activated, this, [this] {
        model_->setRibbonStyleRaw(ribbonStyle_->currentData().toString().toStdString());
        showRibbon();
    });
    connect(cancel_, &QAbstractButton::clicked, this, &SessionDetailView::finished);
    connect(save_, &QAbstractButton::clicked, this, [this] {
        if (!activeCount_->confirm()) {
            return;
        }
        if (model_->save()) {
            Q_EMIT finished();
        }
    });
    connect(delete_, &QAbstractButton::clicked, this, &SessionDetailView::confirmDelete);
    holdSave();
}

void SessionDetailView::holdSave() {
    if (save_ != nullptr) {
        save_->setEnabled(!model_->refusesTimes() && activeCount_->accepts() &&
                          design::DateFieldKeys::attach(*start_).refusal().isEmpty() &&
                          design::DateFieldKeys::attach(*end_).refusal().isEmpty());
    }
}

void SessionDetailView::answerTimes() {
    QString word;
    switch (model_->timesRefusal()) {
        case SessionDetailModel::TimesRefusal::none:
            break;
        case SessionDetailModel::TimesRefusal::endAtStart:
            word = QStringLiteral("The end is at the start");
            break;
        case SessionDetailModel::TimesRefusal::endBeforeStart:
            word = QStringLiteral("The end is before the start");
            break;
    }
    const bool refused = !word.isEmpty();
    if (refused == endRefusal_->isHidden() || (refused && word != endRefusal_->text())) {
        if (refused) {
            endRefusal_->setText(word);
        }
        endRefusal_->setVisible(refused);
        // The word shows under the end, and is heard in whichever of the two times the writer
        // typed to bring it, as every refusal is.
        start_->setAccessibleDescription(refused ? word : startDescription_);
        end_->setAccessibleDescription(refused ? word : endDescription_);
    }
    // A year refused in either time is that field's word until it is given.
    for (QDateTimeEdit* field : {start_, end_}) {
        const QString& year = design::DateFieldKeys::attach(*field).refusal();
        design::RefusalSpeech::attach(*field).setRefusal(year.isEmpty() ? word : year);
    }
    answerActiveMinutes();
}

void SessionDetailView::answerActiveMinutes() {
    // The range in whole minutes, as the writer types them; under a minute, as the field shows.
    const double longest = model_->activeMinutesLimit();
    const QString limit = longest >= 1
                              ? design::Format::int_(static_cast<std::int64_t>(std::floor(longest)))
                              : typedMinutesText(longest);
    const QString refusal = QStringLiteral("Enter active minutes, 0 to ") + limit;
    activeCount_ = design::WordCountField::attach(
        *activeMinutes_,
        design::WordCountOptions{.emptyAllowed = false,
                                 .refusal = refusal,
                                 .reader =
                                     [model = QPointer(model_)](const QString& text) {
                                         return model.isNull() ? text::TypedNumberState::unreadable
                                                               : model->activeMinutesState(text);
                                     },
                                 .answersAtOnce = true});
    if (activeCount_->isRefusing()) {
        // A refusal already shown keeps its first words on its own: the range has moved.
        activeMinutes_->setAccessibleDescription(refusal);
    }
    holdSave();
}

QString SessionDetailView::subtitle() const {
    // Refused times are never stored: the span stays the stored one until they are mended.
    if (model_->refusesTimes()) {
        const Session& stored = model_->session();
        return design::Format::sessionSpan(stored.startedAt, stored.endedAt, &design::Format::day);
    }
    return design::Format::sessionSpan(
        model_->startedAt, model_->isOpen ? std::nullopt : std::optional<Date>(model_->endedAt),
        &design::Format::day);
}

void SessionDetailView::revealNotesCaret() {
    // Only the writer's own typing or moving: a caret placed from elsewhere scrolls nothing.
    if (!notes_->hasFocus()) {
        return;
    }
    // The field sits at the page's foot, partly below its edge at a laptop's height: the
    // writer sees the whole field, or at least the line they type on where it is taller than
    // the view.
    design::FocusScroller::reveal(*notes_);
    const QRect caret = notes_->cursorRect();
    const QPoint centre = notes_->viewport()->mapTo(page_->widget(), caret.center());
    constexpr int room = design::FocusRing::kReach + 5;
    page_->ensureVisible(centre.x(), centre.y(), caret.width() / 2 + room,
                         caret.height() / 2 + room);
}

void SessionDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focusPlaced_) {
        focusPlaced_ = true;
        // The first field, not the page around it: the window would give the focus to the
        // first control of its chain, the page, which only scrolls. Set before the window is
        // active, it is where the window puts the focus as it activates.
        QWidget* focused = window()->focusWidget();
        if (focused == nullptr || focused == page_ || focused == window()) {
            project_->setFocus(Qt::OtherFocusReason);
        }
    }
    model_->loadTimeline();
    showRibbon();
    showAnatomy();
}

void SessionDetailView::showRibbon() {
    const charts::RibbonStyle style =
        charts::RibbonStyle::fromStoredValue(model_->ribbonStyleRaw());
    ribbon_->setData(model_->ribbon(), style, 44);
}

void SessionDetailView::showAnatomy() {
    if (!model_->timeline()) {
        return;
    }
    if (anatomy_ == nullptr) {
        anatomy_ = new charts::SessionTimelineChart(anatomyArea_);
        anatomy_->setObjectName(QStringLiteral("detailAnatomy"));
        anatomyArea_->layout()->addWidget(anatomy_);
        anatomyPlaceholder_->hide();
    }
    anatomy_->setData(*model_->timeline());
}

void SessionDetailView::confirmDelete() {
    if (!confirmation_.isNull()) {
        return;
    }
    // Named as the sheet was opened: the project picked since is not saved yet.
    const Session& session = model_->session();
    std::optional<std::string> projectName;
    for (const PickerChoice& choice : model_->projects()) {
        if (session.projectID == choice.id) {
            projectName = choice.title;
        }
    }
    const design::Confirmation asked = sessionDeleteConfirmation(session, projectName, this);
    connect(asked.sheet, &QDialog::accepted, this, [this] {
        if (model_->deleteSession()) {
            Q_EMIT finished();
        }
    });
    confirmation_ = asked.sheet;
    asked.sheet->open();
}

design::BrandedSheet* SessionDetailView::makeSheet(AppState& state, Session session,
                                                   QWidget* parent) {
    auto* sheet = new design::BrandedSheet(QStringLiteral("Session detail"), QString(),
                                           "list.bullet.rectangle", 660, 740, false, parent);
    sheet->setObjectName(QStringLiteral("sessionDetailSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new SessionDetailView(state, std::move(session), sheet);
    sheet->setContent(content);
    sheet->setCancelButton(&content->cancelButton());
    QLabel* subtitle = sheet->header().findChild<QLabel*>(QStringLiteral("sheetSubtitle"));
    if (subtitle != nullptr) {
        subtitle->setText(content->subtitle());
        connect(content, &SessionDetailView::subtitleChanged, subtitle, &QLabel::setText);
    }
    connect(content, &SessionDetailView::finished, sheet, &QDialog::accept);
    return sheet;
}

}  // namespace lexmoor::app::screens
