#include "live/SprintView.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>
#include <charconv>
#include <exception>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Headers.h"
#include "design/Painting.h"
#include "design/PlainText.h"
#include "design/SmallViews.h"
#include "design/Stepper.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "design/WordCountField.h"
#include "live/BuddySprintsSection.h"
#include "live/SprintCountdownRing.h"
#include "model/DurationFormatter.h"
#include "model/EnumTable.h"
#include "model/Numeric.h"
#include "services/SprintService.h"
#include "shell/AppState.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app {

using design::BrandButton;
using design::Format;
using design::GlassSurface;
using design::TextStyle;
using design::TextTone;

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString integerText(std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QLabel* textLabel(const QString& text, TextStyle style, TextTone tone, const char* name,
                  QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    design::applyTextStyle(*label, style, tone);
    if (weight != QFont::Normal) {
        QFont font = label->font();
        font.setWeight(weight);
        label->setFont(font);
    }
    if (name != nullptr) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

QVBoxLayout* vstack(QWidget* owner, int spacing, int margin = 0) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A card: a glass surface of radius 14 with the content 20 px in.
GlassSurface* card(const char* name, int spacing, QVBoxLayout*& content) {
    auto* surface = new GlassSurface(14);
    surface->setObjectName(QString::fromLatin1(name));
    content = vstack(surface, spacing, 20);
    return surface;
}

// The target's progress: a rounded track and the reached share in the accent, at most 320 px.
class TargetBar final : public QWidget {
  public:
    TargetBar() {
        setObjectName(QStringLiteral("targetBar"));
        setMaximumWidth(320);
        setFixedHeight(6);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    double fraction() const { return fraction_; }
    void setFraction(double fraction) {
        // Behind by words taken back, or no number at all: an empty bar.
        fraction_ = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QRectF track = rect();
        const qreal radius = track.height() / 2;
        painter.setBrush(design::Theme::primary(palette(), 0.1));
        painter.drawRoundedRect(track, radius, radius);
        if (fraction_ > 0) {
            QRectF reached = track;
            reached.setWidth(std::max(track.height(), track.width() * fraction_));
            painter.setBrush(design::Theme::accent());
            painter.drawRoundedRect(reached, radius, radius);
        }
    }

  private:
    double fraction_ = 0;
};

// A sprint's outcome as a capsule in its colour on that colour at 15 %.
class StatusBadge final : public QLabel {
  public:
    explicit StatusBadge(Sprint::Status status) {
        setObjectName(QStringLiteral("statusBadge"));
        setTextFormat(Qt::PlainText);
        setText(fromView(displayName(status)));
        switch (status) {
            case Sprint::Status::running:
                colour_ = design::Theme::accent();
                break;
            case Sprint::Status::completed:
                colour_ = QColor(0x34, 0xC7, 0x59);
                break;
            case Sprint::Status::cancelled:
                // The secondary tone of the scheme in force, which the capsule follows too.
                break;
        }
        if (colour_) {
            design::applyTextStyle(*this, TextStyle::caption, *colour_);
        } else {
            design::applyTextStyle(*this, TextStyle::caption, TextTone::secondary);
        }
        QFont medium = font();
        medium.setWeight(QFont::Medium);
        setFont(medium);
        setContentsMargins(8, 3, 8, 3);
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QColor colour() const { return colour_.value_or(palette().color(foregroundRole())); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour();
        fill.setAlphaF(fill.alphaF() * 0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const QRectF capsule = rect();
        painter.drawPath(design::continuousRoundedRect(capsule, capsule.height() / 2));
        painter.end();
        QLabel::paintEvent(event);
    }

  private:
    std::optional<QColor> colour_;
};

// A figure of the live card: the upper-cased title over the value.
QWidget* metricBox(const QString& title, QLabel*& value, const char* name) {
    auto* box = new QWidget;
    QVBoxLayout* layout = vstack(box, 2);
    layout->addWidget(textLabel(title.toUpper(), TextStyle::caption2, TextTone::secondary, nullptr,
                                QFont::DemiBold));
    value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextFormat(Qt::PlainText);
    // The interface face's digits share one advance, so the figures hold still as they tick.
    value->setFont(design::systemFont(design::pixelSize(TextStyle::title3), QFont::DemiBold));
    layout->addWidget(value);
    return box;
}

}  // namespace

// --- The page's data ---

SprintPageModel::SprintPageModel(AppState& state, QObject* parent)
    : screens::ScreenModel(state, parent) {}

void SprintPageModel::load() {
    AppContainer& container = state().container();
    try {
        data_.projects = container.projects()->allProjects(true);
    } catch (const std::exception&) {
        // An unreadable list offers only "Unassigned" and names no running project.
        data_.projects.clear();
    }
    data_.history = container.sprints()->history(kHistoryLimit);
}

// --- Texts ---

std::optional<std::int64_t> SprintView::parseWordTarget(QStringView text) {
    return design::WordCountField::readCount(text.toString()).count();
}

QString SprintView::signedCount(std::int64_t words) {
    return words >= 0 ? QStringLiteral("+") + Format::int_(words) : Format::int_(words);
}

QString SprintView::historyTypeLine(const Sprint& sprint) {
    const std::optional<std::int64_t> planned =
        checkedInteger<std::int64_t>(sprint.plannedSeconds / 60);
    return fromView(displayName(sprint.sessionType)) + QStringLiteral(" · planned ") +
           (planned ? integerText(*planned) : QStringLiteral("—")) + QStringLiteral(" min");
}

QString SprintView::historyWords(const Sprint& sprint) {
    return sprint.netWords ? signedCount(*sprint.netWords) : QStringLiteral("—");
}

std::optional<QString> SprintView::historyPace(const Sprint& sprint) {
    if (!sprint.netWords || !(sprint.activeSeconds > 0)) {
        return std::nullopt;
    }
    const double pace = static_cast<double>(*sprint.netWords) / (sprint.activeSeconds / 60);
    return Format::decimal(pace, 1) + QStringLiteral(" wpm");
}

// --- The page ---

SprintView::SprintView(AppState& state, QWidget* parent)
    : screens::ScreenView(QStringLiteral("Sprints"), parent),
      state_(&state),
      model_(new SprintPageModel(state, this)) {
    setObjectName(QStringLiteral("sprintView"));
    attach(*model_);
    QVBoxLayout& page = column();
    page.addWidget(new design::BrandHeader(QStringLiteral("Sprints"),
                                           QStringLiteral("Timed focus blocks with optional word "
                                                          "targets"),
                                           "timer"));
    page.addWidget(buildSetupCard());
    page.addWidget(buildActiveCard());
    buddy_ = new BuddySprintsSection(state, page.parentWidget());
    page.addWidget(buddy_);
    page.addWidget(buildHistory());
    page.addStretch(1);

    wasActive_ = state.sprint().snapshot().isActive;
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, [this] {
        if (state_.isNull()) {
            return;
        }
        const bool active = state_->sprint().snapshot().isActive;
        // A sprint that ends with its session brings no new data version; its row would read
        // "Running" until the next one.
        if (wasActive_ && !active) {
            model_->requestLoad();
        }
        wasActive_ = active;
        showSnapshot();
    });
    showSnapshot();
}

SprintView::~SprintView() = default;

QWidget& SprintView::setupCard() const {
    return *setup_;
}

QWidget& SprintView::activeCard() const {
    return *active_;
}

int SprintView::minutes() const {
    return length_->value();
}

void SprintView::setMinutes(int minutes) {
    length_->setValue(minutes);
}

QWidget* SprintView::buildSetupCard() {
    QVBoxLayout* content = nullptr;
    setup_ = card("setupCard", 16, content);
    content->addWidget(new design::SectionHeader(
        QStringLiteral("Start a sprint"),
        QStringLiteral("A sprint runs a normal session for the set time")));

    auto* presetRow = new QWidget;
    QHBoxLayout* presetLayout = row(presetRow, 10);
    for (const int preset : SprintService::kPresetMinutes) {
        BrandButton* button =
            design::brandButton(integerText(preset) + QStringLiteral(" min"), false);
        button->setObjectName(QStringLiteral("preset%1").arg(preset));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, preset] { setMinutes(preset); });
        presetLayout->addWidget(button, 1);
        presets_.push_back(button);
    }
    content->addWidget(presetRow);

    length_ = new design::Stepper;
    length_->setObjectName(QStringLiteral("lengthStepper"));
    length_->setRange(kShortestMinutes, kLongestMinutes);
    length_->setSingleStep(1);
    length_->setValue(kDefaultMinutes);
    length_->setPrefix(QStringLiteral("Length: "));
    length_->setSuffix(QStringLiteral(" min"));
    length_->setFrame(false);
    // Its text carries the word in front of the figure; a screen reader hears the name first.
    length_->setAccessibleName(QStringLiteral("Length"));
    // A stepper: the value moves by its arrows and keys, never by typing.
    if (auto* edit = length_->findChild<QLineEdit*>()) {
        edit->setReadOnly(true);
    }
    connect(length_, &QSpinBox::valueChanged, this, [this] { updatePresets(); });
    content->addWidget(design::glassControl(length_), 0, Qt::AlignLeft);

    auto* fields = new QWidget;
    QHBoxLayout* fieldsLayout = row(fields, 16);
    const auto field = [&](const QString& caption, QWidget* control, QWidget* focusable) {
        auto* box = new QWidget;
        QVBoxLayout* boxLayout = vstack(box, 4);
        QLabel* label = textLabel(caption, TextStyle::caption, TextTone::secondary, "fieldCaption");
        // The caption is the control's label. The glass around the control keeps them apart,
        // where a screen reader looks for a label: an unseen twin stands beside the control.
        label->setBuddy(focusable);
        design::GlassLabeled::tieUnseen(*focusable, caption);
        boxLayout->addWidget(label);
        boxLayout->addWidget(control, 0, Qt::AlignLeft);
        // Top-aligned: the text field and the pickers differ in height, and centring the
        // boxes would set their captions at different heights.
        fieldsLayout->addWidget(box, 0, Qt::AlignTop);
    };
    target_ = new QLineEdit;
    target_->setObjectName(QStringLiteral("targetField"));
    target_->setPlaceholderText(QStringLiteral("e.g. 500"));
    target_->setFixedWidth(120);
    // Empty is a sprint without a target.
    targetCount_ = design::WordCountField::attach(*target_);
    field(QStringLiteral("Word target (optional)"),
          targetCount_->withMessage(design::glassField(target_)), target_);

    projectPicker_ = new QComboBox;
    projectPicker_->setObjectName(QStringLiteral("projectPicker"));
    projectPicker_->setFixedWidth(200);
    projectPicker_->addItem(QStringLiteral("Unassigned"), QString());
    connect(projectPicker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        projectID_ = projectPicker_->itemData(index).toString().toStdString();
    });
    field(QStringLiteral("Project"), design::glassPicker(projectPicker_), projectPicker_);

    typePicker_ = new QComboBox;
    typePicker_->setObjectName(QStringLiteral("typePicker"));
    typePicker_->setFixedWidth(140);
    for (const auto& entry : EnumTable<SessionType>::entries) {
        // Unknown is for rows whose type was lost, never a choice.
        if (entry.value != SessionType::unknown) {
            typePicker_->addItem(fromView(entry.display), static_cast<int>(entry.value));
        }
    }
    field(QStringLiteral("Type"), design::glassPicker(typePicker_), typePicker_);
    fieldsLayout->addStretch(1);
    content->addWidget(fields);

    auto* startRow = new QWidget;
    QHBoxLayout* startLayout = row(startRow, 0);
    startLayout->addStretch(1);
    start_ = design::brandButton(QStringLiteral("Start Sprint"), true);
    start_->setObjectName(QStringLiteral("startSprint"));
    start_->setSymbol("play.fill");
    connect(start_, &QAbstractButton::clicked, this, &SprintView::start);
    // Return in the target acts as in any form's field: it starts the sprint, or says why not.
    connect(target_, &QLineEdit::returnPressed, start_, &QAbstractButton::click);
    startLayout->addWidget(start_);
    content->addWidget(startRow);

    updatePresets();
    return setup_;
}

QWidget* SprintView::buildActiveCard() {
    QVBoxLayout* content = nullptr;
    active_ = card("activeCard", 16, content);

    auto* top = new QWidget;
    QHBoxLayout* topLayout = row(top, 24);
    ring_ = new SprintCountdownRing;
    topLayout->addWidget(ring_, 0, Qt::AlignVCenter);

    auto* details = new QWidget;
    QVBoxLayout* detailsLayout = vstack(details, 6);
    activeTitle_ = textLabel(QString(), TextStyle::headline, TextTone::primary, "activeTitle");
    detailsLayout->addWidget(activeTitle_);
    activeProject_ =
        textLabel(QString(), TextStyle::subheadline, TextTone::secondary, "activeProject");
    detailsLayout->addWidget(activeProject_);

    auto* metrics = new QWidget;
    QHBoxLayout* metricsLayout = row(metrics, 20);
    metricsLayout->addWidget(metricBox(QStringLiteral("Written"), written_, "writtenValue"), 0,
                             Qt::AlignVCenter);
    metricsLayout->addWidget(metricBox(QStringLiteral("Elapsed"), elapsed_, "elapsedValue"), 0,
                             Qt::AlignVCenter);
    targetMetric_ = metricBox(QStringLiteral("Target"), targetValue_, "targetValue");
    metricsLayout->addWidget(targetMetric_, 0, Qt::AlignVCenter);
    metricsLayout->addStretch(1);
    detailsLayout->addWidget(metrics);

    targetBar_ = new TargetBar;
    detailsLayout->addWidget(targetBar_);
    targetLine_ = textLabel(QString(), TextStyle::caption, TextTone::secondary, "targetLine");
    detailsLayout->addWidget(targetLine_);
    QLabel* note = textLabel(QStringLiteral("Word counts are sampled during pauses, so the live "
                                            "total may lag slightly."),
                             TextStyle::caption2, TextTone::secondary, "samplingNote");
    note->setWordWrap(true);
    detailsLayout->addWidget(note);
    topLayout->addWidget(details, 1, Qt::AlignVCenter);
    content->addWidget(top);

    auto* buttons = new QWidget;
    QHBoxLayout* buttonLayout = row(buttons, 0);
    BrandButton* cancel = design::brandButton(QStringLiteral("Cancel"), false);
    cancel->setObjectName(QStringLiteral("cancelSprint"));
    connect(cancel, &QAbstractButton::clicked, this,
            [this] { endSprint([](SprintService& sprints) { sprints.cancel(); }); });
    finish_ = design::brandButton(QStringLiteral("Finish"), true);
    finish_->setObjectName(QStringLiteral("finishSprint"));
    finish_->setSymbol("checkmark");
    connect(finish_, &QAbstractButton::clicked, this,
            [this] { endSprint([](SprintService& sprints) { sprints.finish(); }); });
    buttonLayout->addWidget(cancel);
    buttonLayout->addStretch(1);
    buttonLayout->addWidget(finish_);
    content->addWidget(buttons);
    active_->hide();
    return active_;
}

QWidget* SprintView::buildHistory() {
    QVBoxLayout* content = nullptr;
    GlassSurface* history = card("historyCard", 12, content);
    content->addWidget(new design::SectionHeader(QStringLiteral("Recent sprints"), QString()));
    auto* rows = new QWidget;
    historyRows_ = vstack(rows, 0);
    content->addWidget(rows);
    return history;
}

void SprintView::updatePresets() {
    for (std::size_t i = 0; i < presets_.size(); ++i) {
        presets_[i]->setProminent(SprintService::kPresetMinutes[i] == length_->value());
    }
}

void SprintView::fillProjectPicker() {
    const std::vector<Project>& projects = model_->data().projects;
    QSignalBlocker quiet(projectPicker_);
    projectPicker_->clear();
    projectPicker_->addItem(QStringLiteral("Unassigned"), QString());
    int selected = 0;
    for (const Project& project : projects) {
        // Titles are the writer's own text: the picker shows them as they stand.
        projectPicker_->addItem(views::qt(project.title), views::qt(project.id));
        if (project.id == projectID_) {
            selected = projectPicker_->count() - 1;
        }
    }
    // A project deleted since it was picked is no choice any more.
    if (selected == 0) {
        projectID_.clear();
    }
    projectPicker_->setCurrentIndex(selected);
}

void SprintView::start() {
    // A target that is no count starts nothing: the field says why and has the focus.
    if (state_.isNull() || !targetCount_->confirm()) {
        return;
    }
    const std::optional<std::int64_t> targetWords = parseWordTarget(target_->text());
    const int length = std::max(length_->value(), kShortestMinutes);
    const std::optional<std::string> projectID =
        projectID_.empty() ? std::nullopt : std::optional(projectID_);
    const auto sessionType = static_cast<SessionType>(typePicker_->currentData().toInt());
    // A refused start says nothing: the setup card simply stays.
    state_->container().sprints()->start(static_cast<double>(length) * 60, targetWords, projectID,
                                         sessionType);
    state_->refresh();
    model_->requestLoad();
}

template <class Operation>
void SprintView::endSprint(Operation operation) {
    if (state_.isNull()) {
        return;
    }
    operation(*state_->container().sprints());
    state_->refresh();
}

void SprintView::render() {
    fillProjectPicker();
    showSnapshot();
    renderHistory();
}

void SprintView::showSnapshot() {
    if (state_.isNull()) {
        return;
    }
    const SprintSnapshot& snapshot = state_->sprint().snapshot();
    const bool running = snapshot.isActive && snapshot.sprint.has_value();
    // The card that goes takes the focus it held to the card that comes (Start Sprint to the
    // running sprint's Finish, the sprint's end back to Start Sprint), before it hides: hidden
    // with the focus, it would pass it on down the page to a field of the buddy sprints.
    QWidget* going = running ? static_cast<QWidget*>(setup_) : active_;
    QWidget* coming = running ? static_cast<QWidget*>(active_) : setup_;
    const QWidget* focused = QApplication::focusWidget();
    const bool carryFocus =
        !going->isHidden() && focused != nullptr && going->isAncestorOf(focused);
    coming->setVisible(true);
    if (carryFocus) {
        // Neither by Tab nor by the mouse: the ring shows as the last input decides.
        QWidget* target = running ? static_cast<QWidget*>(finish_) : start_;
        target->setFocus(Qt::OtherFocusReason);
        design::FocusScroller::revealOnceSettled(*target);
    }
    going->setVisible(false);
    if (!running) {
        return;
    }
    const Sprint& sprint = *snapshot.sprint;
    ring_->setValues(snapshot.progress, snapshot.remainingSeconds);
    activeTitle_->setText(sprint.targetWords ? QStringLiteral("Target sprint")
                                             : QStringLiteral("Focus sprint"));
    // The card is named by its title: a screen reader on Finish or Cancel hears them as the
    // running sprint's.
    if (active_->accessibleName() != activeTitle_->text()) {
        active_->setAccessibleName(activeTitle_->text());
    }

    const Project* project = nullptr;
    if (sprint.projectID) {
        for (const Project& candidate : model_->data().projects) {
            if (candidate.id == *sprint.projectID) {
                project = &candidate;
                break;
            }
        }
    }
    activeProject_->setVisible(project != nullptr);
    activeProject_->setText(project != nullptr ? views::qt(project->title) : QString());

    written_->setText(signedCount(snapshot.netWords));
    elapsed_->setText(views::qt(DurationFormatter::short_(snapshot.elapsedSeconds)));
    targetMetric_->setVisible(sprint.targetWords.has_value());
    targetValue_->setText(sprint.targetWords ? Format::int_(*sprint.targetWords) : QString());
    const bool hasProgress = snapshot.targetProgress.has_value();
    targetBar_->setVisible(hasProgress);
    targetLine_->setVisible(hasProgress);
    if (hasProgress) {
        static_cast<TargetBar*>(targetBar_)->setFraction(*snapshot.targetProgress);
        targetLine_->setText(Format::percent(*snapshot.targetProgress) +
                             QStringLiteral(" of target"));
    }
}

void SprintView::renderHistory() {
    views::clearLayout(*historyRows_);
    const std::vector<Sprint>& history = model_->data().history;
    if (history.empty()) {
        historyRows_->addWidget(textLabel(QStringLiteral("No sprints yet. Start one above."),
                                          TextStyle::body, TextTone::secondary, "historyEmpty"));
        return;
    }
    for (std::size_t i = 0; i < history.size(); ++i) {
        const Sprint& sprint = history[i];
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("historyRow"));
        auto* layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 4, 0, 4);

        auto* leading = new QWidget;
        QVBoxLayout* leadingLayout = vstack(leading, 2);
        leadingLayout->addWidget(textLabel(Format::shortDayYear(sprint.startedAt),
                                           TextStyle::subheadline, TextTone::primary, "historyDate",
                                           QFont::Medium));
        leadingLayout->addWidget(textLabel(historyTypeLine(sprint), TextStyle::caption,
                                           TextTone::secondary, "historyType"));
        layout->addWidget(leading, 0, Qt::AlignVCenter);
        layout->addStretch(1);

        auto* trailing = new QWidget;
        QVBoxLayout* trailingLayout = vstack(trailing, 2);
        trailingLayout->addWidget(textLabel(historyWords(sprint), TextStyle::subheadline,
                                            TextTone::primary, "historyWords"),
                                  0, Qt::AlignRight);
        if (const std::optional<QString> pace = historyPace(sprint)) {
            trailingLayout->addWidget(
                textLabel(*pace, TextStyle::caption, TextTone::secondary, "historyPace"), 0,
                Qt::AlignRight);
        }
        layout->addWidget(trailing, 0, Qt::AlignVCenter);

        // The badges stand in one column, whatever their text.
        auto* badgeColumn = new QWidget;
        badgeColumn->setFixedWidth(96);
        auto* badgeLayout = row(badgeColumn, 0);
        badgeLayout->addStretch(1);
        badgeLayout->addWidget(new StatusBadge(sprint.status));
        layout->addWidget(badgeColumn, 0, Qt::AlignVCenter);
        historyRows_->addWidget(line);

        if (i + 1 < history.size()) {
            QFrame* divider = design::hairline(nullptr);
            divider->setObjectName(QStringLiteral("historyDivider"));
            divider->setFixedHeight(1);
            historyRows_->addWidget(divider);
        }
    }
}

}  // namespace lexmoor::app
