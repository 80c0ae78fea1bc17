#include "screens/settings/OnboardingView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "design/AccessibleFactory.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/DateFieldKeys.h"
#include "design/FocusFirst.h"
#include "design/FocusRing.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/Painting.h"
#include "design/PlainText.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "design/WordCountField.h"
#include "model/EnumTable.h"
#include "screens/ReadingOrder.h"
#include "screens/RowFocus.h"
#include "screens/linux/FileDialogPicker.h"
#include "screens/settings/ApplicationPicker.h"
#include "screens/settings/GoogleDocsRows.h"
#include "shell/views/SignInFlowView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::settings {

namespace {

constexpr int kStepMargin = 28;
// A row of the applications step carries its application's bundle identifier, which stays
// when switching the application on records it.
constexpr const char* kRowKey = "bundleIdentifier";

QString qtext(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QFont weighted(design::TextStyle style, QFont::Weight weight) {
    QFont font = design::font(style);
    font.setWeight(weight);
    return font;
}

QLabel* wrapped(const QString& text, const QFont& font, design::TextTone tone,
                const char* name = nullptr) {
    QLabel* label = design::toneLabel(text, font, tone, nullptr);
    label->setWordWrap(true);
    if (name != nullptr) {
        label->setObjectName(QString::fromLatin1(name));
    }
    return label;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// "Word count" or "Time only": caption-2 medium in its colour, on that colour at 15 %, in a
// capsule.
class CapabilityBadge final : public QWidget {
  public:
    explicit CapabilityBadge(bool exactCount, QWidget* parent = nullptr)
        : QWidget(parent), text_(textFor(exactCount)), exactCount_(exactCount) {
        setObjectName(QStringLiteral("capabilityBadge"));
        setAccessibleName(text_);
        setFont(weighted(design::TextStyle::caption2, QFont::Medium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    static QString textFor(bool exactCount) {
        return exactCount ? QStringLiteral("Word count") : QStringLiteral("Time only");
    }

    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text_) + 12, metrics.height() + 4};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        const QColor colour =
            exactCount_ ? design::Theme::accent() : design::Theme::secondaryText(palette());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour;
        fill.setAlphaF(0.15f);
        const QRectF box = QRectF(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.setPen(colour);
        painter.setFont(font());
        painter.drawText(box, Qt::AlignCenter, text_);
    }

  private:
    QString text_;
    bool exactCount_;
};

// As tall as its list up to `maximumHeight`, beyond which the list scrolls. Rows added to a
// shown list are laid out only once Qt shows them, a turn later, so the height follows the
// list's own layout requests instead of being measured when the rows are made.
class FittedScrollArea final : public QScrollArea {
  public:
    explicit FittedScrollArea(int maximumHeight) : maximumHeight_(maximumHeight) {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }

    void setList(QWidget* list) {
        design::setSeeThroughContent(*this, list);
        list->installEventFilter(this);
    }

    QSize sizeHint() const override {
        const int listHeight = widget() == nullptr ? 0 : widget()->sizeHint().height();
        return {QScrollArea::sizeHint().width(),
                std::min(listHeight + 2 * frameWidth(), maximumHeight_)};
    }
    // A scroll area's own minimum is what its scroll bars ask, taller than a list of one or
    // two rows, which would then float in a higher box.
    QSize minimumSizeHint() const override {
        const QSize own = QScrollArea::minimumSizeHint();
        return {own.width(), std::min(own.height(), sizeHint().height())};
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

  private:
    int maximumHeight_;
};

QString switchName(const OnboardingApplication& application) {
    return application.isRecorded()
               ? QStringLiteral("application-") + QString::fromStdString(application.id)
               : QStringLiteral("installed-") +
                     QString::fromStdString(application.bundleIdentifier);
}

// A step's page, heard by a screen reader as a panel named by the step's title. The focus
// enters the page as the step arrives, so a screen reader says the title (and the step's text)
// before the control it lands on, as it does a desktop assistant's pages. A page with no control
// of its own takes that focus itself; Return there presses the footer's forward button.
class StepPageAccessible final : public QAccessibleWidget {
  public:
    explicit StepPageAccessible(QWidget* page) : QAccessibleWidget(page, QAccessible::Grouping) {}
};

class StepPage final : public QWidget {
  public:
    explicit StepPage(const QString& title) {
        design::installAccessibleInterface<StepPage, StepPageAccessible>();
        design::forgetToolkitInterface<StepPageAccessible>(*this);
        setAccessibleName(title);
    }

    // Given the focus when its step arrives (or by a click on it), never by Tab; Return there
    // goes on, as on any control that leaves it.
    void takeArrivingFocus() { setFocusPolicy(Qt::ClickFocus); }
};

// The steps, one shown at a time. To a screen reader the stack is no place of its own: the
// toolkit's "layered pane" would be said before every step's title. It stands in the tree as a
// plain container holding only the step shown.
class StepStack final : public QStackedWidget {
  public:
    using QStackedWidget::QStackedWidget;
};

class StepStackAccessible final : public QAccessibleWidget {
  public:
    explicit StepStackAccessible(StepStack* stack)
        : QAccessibleWidget(stack, QAccessible::Client) {}

    int childCount() const override { return shown() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && shown() != nullptr ? QAccessible::queryAccessibleInterface(shown())
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && shown() != nullptr && child->object() == shown() ? 0 : -1;
    }

  private:
    QWidget* shown() const { return static_cast<StepStack*>(widget())->currentWidget(); }
};

// A step's text that its page says as its description. To a screen reader it is a paragraph,
// not a loose label: a dialog opening reads its loose labels out after its name, and the page
// taking the focus would then say them again after its title.
class StepText final : public QLabel {
  public:
    StepText() {
        design::installAccessibleInterface<StepText, StepTextAccessible>();
        design::forgetToolkitInterface<StepTextAccessible>(*this);
    }

  private:
    class StepTextAccessible final : public QAccessibleWidget {
      public:
        explicit StepTextAccessible(StepText* text)
            : QAccessibleWidget(text, QAccessible::Paragraph) {}
        QString text(QAccessible::Text kind) const override {
            if (kind == QAccessible::Name) {
                return static_cast<const QLabel*>(widget())->text();
            }
            return QAccessibleWidget::text(kind);
        }
    };
};

// The shared layout of the welcome, word and ready steps: a centred column of the symbol, the
// title, the body and up to two buttons.
struct StepLayout {
    QWidget* page = nullptr;
    QLabel* body = nullptr;
    design::BrandButton* primary = nullptr;
    design::BrandButton* secondary = nullptr;
};

// `describing`: the body is the page's description (StepText), for the step the dialog opens on.
StepLayout stepLayout(std::string_view symbol, const QString& title, const QString& body,
                      const QString& primary = {}, const QString& secondary = {},
                      bool describing = false) {
    StepLayout step;
    step.page = new StepPage(title);
    auto* outer = new QVBoxLayout(step.page);
    outer->setContentsMargins(kStepMargin, kStepMargin, kStepMargin, kStepMargin);
    outer->setSpacing(16);
    outer->addStretch(1);
    auto* mark = new design::SymbolView(symbol, 46, design::Theme::accent());
    outer->addWidget(mark, 0, Qt::AlignHCenter);
    QLabel* heading = wrapped(title, weighted(design::TextStyle::title2, QFont::DemiBold),
                              design::TextTone::primary, "stepTitle");
    heading->setAlignment(Qt::AlignHCenter);
    outer->addWidget(heading);
    if (describing) {
        auto* text = new StepText;
        design::PlainText::setText(*text, body);
        text->setFont(design::font(design::TextStyle::body));
        text->setForegroundRole(QPalette::PlaceholderText);
        text->setWordWrap(true);
        text->setObjectName(QStringLiteral("stepBody"));
        step.page->setAccessibleDescription(body);
        step.body = text;
    } else {
        step.body = wrapped(body, design::font(design::TextStyle::body),
                            design::TextTone::secondary, "stepBody");
    }
    step.body->setAlignment(Qt::AlignHCenter);
    // Centred by stretches, not by an alignment, so the wrapped text gets its full height.
    step.body->setMaximumWidth(460);
    step.body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(step.body, 1);
    centred->addStretch(0);
    outer->addLayout(centred);
    if (!primary.isEmpty()) {
        step.primary = design::brandButton(primary, true);
        outer->addWidget(step.primary, 0, Qt::AlignHCenter);
    }
    if (!secondary.isEmpty()) {
        step.secondary = design::brandButton(secondary, false);
        outer->addWidget(step.secondary, 0, Qt::AlignHCenter);
    }
    outer->addStretch(1);
    return step;
}

// A column page of the list steps: leading-aligned, 14 apart, 28 inside.
QVBoxLayout* columnPage(QWidget*& page, const QString& title) {
    page = new StepPage(title);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(kStepMargin, kStepMargin, kStepMargin, kStepMargin);
    column->setSpacing(14);
    column->addWidget(wrapped(title, weighted(design::TextStyle::title2, QFont::DemiBold),
                              design::TextTone::primary, "stepTitle"));
    return column;
}

}  // namespace

namespace {

// A tracking mode to a screen reader: one radio button named by the mode, its explanation its
// description. The texts drawn inside it are not children of their own, which a screen reader
// would read again as loose text of the step.
class ModeRowAccessible final : public QAccessibleWidget {
  public:
    explicit ModeRowAccessible(QAbstractButton* row)
        : QAccessibleWidget(row, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return row().text();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = row().isChecked();
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QStringList actionNames() const override {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            row().click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QAbstractButton& row() const { return *static_cast<QAbstractButton*>(widget()); }
};

}  // namespace

// One tracking mode: its radio mark, name and explanation on a faint highlight when current.
class OnboardingModeRow final : public QAbstractButton {
  public:
    OnboardingModeRow(TrackingMode mode, QWidget* parent = nullptr)
        : QAbstractButton(parent), mode_(mode) {
        design::installAccessibleInterface<OnboardingModeRow, ModeRowAccessible>();
        setObjectName(QStringLiteral("mode-") + qtext(rawValue(mode)));
        setCursor(Qt::PointingHandCursor);
        // Checkable and exclusive among its siblings, so a screen reader hears which mode is
        // chosen as the mark shows it; the model still decides, through setCurrent.
        setCheckable(true);
        setAutoExclusive(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        mark_ = new design::SymbolView("circle", 16, design::Theme::accent());
        row->addWidget(mark_, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(wrapped(qtext(displayName(mode)),
                                 weighted(design::TextStyle::body, QFont::Medium),
                                 design::TextTone::primary));
        texts->addWidget(wrapped(explanation(mode), design::font(design::TextStyle::caption),
                                 design::TextTone::secondary));
        row->addLayout(texts, 1);
        setText(qtext(displayName(mode)));
        // Heard after the mode's name and state, as the line under it reads.
        setAccessibleDescription(explanation(mode));
        design::forgetToolkitInterface<ModeRowAccessible>(*this);
    }

    static QString explanation(TrackingMode mode) {
        switch (mode) {
            case TrackingMode::manual:
                return QStringLiteral("You explicitly start and stop each writing session.");
            case TrackingMode::automatic:
                return QStringLiteral(
                    "Any recognized writing application is tracked automatically.");
            case TrackingMode::automaticFiltered:
                return QStringLiteral("Only your selected applications are tracked automatically.");
        }
        return {};
    }

    TrackingMode mode() const { return mode_; }

    void setCurrent(bool current) {
        // Before the early return: a click checks the row even when the model keeps its mode.
        setChecked(current);
        if (current == current_ && mark_ != nullptr) {
            return;
        }
        current_ = current;
        auto* layout = static_cast<QHBoxLayout*>(this->layout());
        auto* mark = new design::SymbolView(current ? "largecircle.fill.circle" : "circle", 16,
                                            design::Theme::accent());
        // The layout hands back the old mark's item; it is ours to free.
        delete layout->replaceWidget(mark_, mark);
        delete mark_;
        mark_ = mark;
        update();
    }
    bool isCurrent() const { return current_; }

    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

  protected:
    // The rows stand one above the other, where Qt's radio buttons move only by Up and Down:
    // Left and Right move too, as in a desktop's radio groups, back and on in reading order.
    void keyPressEvent(QKeyEvent* event) override {
        const bool leftToRight = layoutDirection() == Qt::LeftToRight;
        int key = event->key();
        if (key == Qt::Key_Left) {
            key = leftToRight ? Qt::Key_Up : Qt::Key_Down;
        } else if (key == Qt::Key_Right) {
            key = leftToRight ? Qt::Key_Down : Qt::Key_Up;
        }
        if (key == event->key()) {
            QAbstractButton::keyPressEvent(event);
            return;
        }
        QKeyEvent moved(event->type(), key, event->modifiers(), event->text(),
                        event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QAbstractButton::keyPressEvent(&moved);
        event->setAccepted(moved.isAccepted());
    }

    void paintEvent(QPaintEvent*) override {
        if (!current_) {
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(design::continuousRoundedRect(QRectF(rect()), 10),
                         design::Theme::primary(palette(), 0.06));
    }

  private:
    TrackingMode mode_;
    bool current_ = false;
    design::SymbolView* mark_ = nullptr;
};

OnboardingView::OnboardingView(AppState& state, QWidget* parent, OnboardingOptions options)
    : QWidget(parent),
      state_(&state),
      files_(options.files ? std::move(options.files)
                           : std::make_shared<screens::FileDialogPicker>(this)),
      model_(new OnboardingModel(state, this, options.wordStep)) {
    setObjectName(QStringLiteral("onboarding"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    design::installAccessibleInterface<StepStack, StepStackAccessible>();
    pages_ = new StepStack(this);
    design::forgetToolkitInterface<StepStackAccessible>(*pages_);
    pages_->setObjectName(QStringLiteral("onboardingSteps"));
    pages_->addWidget(buildWelcome());
    pages_->addWidget(buildApplications());
    pages_->addWidget(buildMode());
    pages_->addWidget(buildWord());
    pages_->addWidget(buildProject());
    pages_->addWidget(buildDone());
    outer->addWidget(pages_, 1);
    outer->addWidget(divider());

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    back_ = design::brandButton(QStringLiteral("Back"), false);
    back_->setObjectName(QStringLiteral("onboardingBack"));
    forward_ = design::brandButton(QStringLiteral("Continue"), true);
    forward_->setObjectName(QStringLiteral("onboardingForward"));
    counter_ = design::toneLabel(QString(), design::font(design::TextStyle::caption),
                                 design::TextTone::secondary, nullptr);
    counter_->setObjectName(QStringLiteral("onboardingCounter"));
    footer->addWidget(back_);
    footer->addStretch(1);
    footer->addWidget(counter_);
    footer->addStretch(1);
    footer->addWidget(forward_);
    outer->addLayout(footer);

    // The steps that have no control of their own take the focus as they arrive.
    for (const OnboardingPage stepPage : {OnboardingPage::welcome, OnboardingPage::done}) {
        static_cast<StepPage*>(page(stepPage))->takeArrivingFocus();
    }
    connect(back_, &QAbstractButton::clicked, model_, &OnboardingModel::back);
    connect(forward_, &QAbstractButton::clicked, this, [this] {
        // A deadline whose year is typed in part holds the first project's step, as a target
        // that is no count does.
        if (model_->page() == OnboardingPage::project && model_->hasDeadline() &&
            !design::DateFieldKeys::attach(*deadline_).confirm()) {
            return;
        }
        model_->forward();
    });
    connect(model_, &OnboardingModel::stepChanged, this, &OnboardingView::followStep);
    connect(model_, &screens::ScreenModel::loaded, this, &OnboardingView::render);
    connect(&state, &AppState::settingsChanged, this, &OnboardingView::syncSelection);
    connect(&state, &AppState::googleDocsPairingCodeChanged, this, &OnboardingView::syncPairing);
    followStep();
    syncSelection();
    syncPairing();
    applyReadingOrder();
    design::FocusScroller::attach(*this);
}

QWidget* OnboardingView::page(OnboardingPage page) const {
    // Every page is built, in the enumeration's order; the model decides which are shown.
    return pages_->widget(static_cast<int>(page));
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->setShown(true);
}

void OnboardingView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->setShown(false);
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers plain = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && plain == Qt::NoModifier && !event->isAutoRepeat() && forward_->isVisible() &&
        forward_->isEnabled()) {
        forward_->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnboardingView::followStep() {
    const OnboardingPage now = model_->page();
    const bool opening = !shownPage_.has_value();
    const bool arrived = !opening && *shownPage_ != now;
    shownPage_ = now;
    // The writer is in the flow when the focus is in it, or was on a control gone with the
    // step: the focus then follows into the new step. Elsewhere (an alert over the dialog) it
    // stays.
    const QWidget* focused = window()->focusWidget();
    const bool lead = arrived && isVisible() && (focused == nullptr || isAncestorOf(focused));
    {
        // A control of the step going (Return on it went on) hands the focus down the chain as
        // its step hides, to Back, before the new step takes it: a screen reader hears only
        // where it lands.
        std::optional<design::FocusFirst::Hold> quiet;
        if (lead) {
            quiet.emplace();
        }
        pages_->setCurrentIndex(static_cast<int>(now));
        // Before the footer changes: the Back button the focus may be on goes on the first
        // step, and the toolkit would pass its focus on to the forward button first.
        // The first step is where the dialog gives the focus as it opens, under its title as
        // every later step takes it (the footer's button would be said with no step around it).
        if (lead || opening) {
            focusStep();
        }
    }
    back_->setVisible(model_->offersBack());
    counter_->setText(model_->counterText());
    forward_->setText(model_->forwardTitle());
}

void OnboardingView::focusStep() {
    QWidget* page = pages_->currentWidget();
    // The step's first stop in reading order; the page itself where it has none.
    for (QWidget* stop : screens::ReadingOrder::stops(*page)) {
        if ((stop->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && stop->isVisibleTo(page) &&
            stop->isEnabled()) {
            stop->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->setFocus(Qt::OtherFocusReason);
}

// --- Step 0 and 5 ---

QWidget* OnboardingView::buildWelcome() {
    StepLayout step = stepLayout(
        "square.and.pencil", QStringLiteral("Track your writing without changing where you write"),
        QStringLiteral("Quorvane runs quietly while you write in apps like LibreOffice Writer, "
                       "Obsidian and Google Docs. It records activity, timing, and the exact "
                       "word-count changes of Google Docs without storing your manuscript.\n\n"
                       "• No manuscript text\n• No keystrokes\n• No screenshots\n"
                       "• Data stays on your computer"),
        QString(), QString(), true);
    step.page->setObjectName(QStringLiteral("welcomeStep"));
    return step.page;
}

QWidget* OnboardingView::buildDone() {
    StepLayout step =
        stepLayout("checkmark.circle", QStringLiteral("Quorvane is ready"),
                   QStringLiteral("You can write normally in your chosen applications. Close the "
                                  "dashboard whenever you like — background tracking continues."));
    step.page->setObjectName(QStringLiteral("doneStep"));
    return step.page;
}

// --- Step 1 ---

QWidget* OnboardingView::buildApplications() {
    QWidget* page = nullptr;
    QVBoxLayout* column = columnPage(page, QStringLiteral("Choose writing applications"));
    page->setObjectName(QStringLiteral("applicationsStep"));
    column->addWidget(wrapped(
        QStringLiteral("Only Google Docs reports an exact word count here. Other apps are tracked "
                       "for time and focus only. You can change this later in Settings."),
        design::font(design::TextStyle::body), design::TextTone::secondary, "stepBody"));
    noApplications_ = wrapped(
        QStringLiteral("No known writing applications detected on this computer."),
        design::font(design::TextStyle::body), design::TextTone::secondary, "noApplications");
    column->addWidget(noApplications_);
    addApplication_ = design::brandButton(QStringLiteral("Add Application…"), false);
    addApplication_->setObjectName(QStringLiteral("onboardingAddApplication"));
    addApplication_->setSymbol("plus");
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(addApplication_);
    addRow->addStretch(1);
    column->addLayout(addRow);
    connect(addApplication_, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            ApplicationPicker::open(*state_, files_, this);
        }
    });

    auto* scroll = new FittedScrollArea(220);
    scroll->setObjectName(QStringLiteral("applicationList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the switches, and the area scrolls to the one that takes the focus; the
    // area itself would be a stop that shows nothing.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* list = new QWidget;
    applicationList_ = new QVBoxLayout(list);
    // The scroll area clips what it holds: room for a switch's focus ring on the rows' side.
    constexpr int room = design::FocusRing::kReach;
    applicationList_->setContentsMargins(room, room, 0, room);
    applicationList_->setSpacing(8);
    scroll->setList(list);
    applicationScroll_ = scroll;
    column->addWidget(scroll);
    column->addWidget(buildGoogleDocs());
    column->addStretch(1);
    return page;
}

QWidget* OnboardingView::buildGoogleDocs() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("googleDocsConnect"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(divider());

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new design::SymbolView("doc.text", 16, design::Theme::accent()));
    header->addWidget(wrapped(QStringLiteral("Google Docs"),
                              weighted(design::TextStyle::body, QFont::Medium),
                              design::TextTone::primary));
    header->addWidget(new CapabilityBadge(true));
    header->addStretch(1);
    auto* install = design::brandButton(QStringLiteral("How to install"), false);
    install->setObjectName(QStringLiteral("googleDocsInstall"));
    header->addWidget(install);
    column->addLayout(header);
    connect(install, &QAbstractButton::clicked, model_, &OnboardingModel::openGoogleDocsSetup);
    column->addWidget(googleDocsSetupNote(*state_, block));

    codeRow_ = new QWidget;
    auto* codeRow = new QHBoxLayout(codeRow_);
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->setSpacing(10);
    code_ = new QLabel;
    code_->setObjectName(QStringLiteral("pairingCode"));
    code_->setTextFormat(Qt::PlainText);
    code_->setFont(
        design::monospacedFont(design::pixelSize(design::TextStyle::title3), QFont::Bold));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeRow->addWidget(code_);
    auto* copy = design::brandButton(QStringLiteral("Copy"), false);
    copy->setObjectName(QStringLiteral("copyPairingCode"));
    // "Copy" alone would not say what goes on the clipboard; the code is its description.
    copy->setAccessibleName(QStringLiteral("Copy code"));
    copyCode_ = copy;
    auto* renew = design::brandButton(QStringLiteral("New code"), false);
    renew->setObjectName(QStringLiteral("newPairingCode"));
    codeRow->addWidget(copy);
    codeRow->addWidget(renew);
    codeRow->addStretch(1);
    column->addWidget(codeRow_);
    codeNote_ = wrapped(
        QStringLiteral("In Google Docs: Extensions → Quorvane → Connect, then enter this code."),
        design::font(design::TextStyle::caption2), design::TextTone::secondary, "pairingNote");
    column->addWidget(codeNote_);

    connect_ = design::brandButton(QStringLiteral("Connect Google Docs"), false);
    connect_->setObjectName(QStringLiteral("connectGoogleDocs"));
    auto* connectRow = new QHBoxLayout;
    connectRow->addWidget(connect_);
    connectRow->addStretch(1);
    column->addLayout(connectRow);
    connectNote_ = wrapped(
        QStringLiteral("Google Docs has no file on your computer, so it connects through an "
                       "add-on. Only the document name and word count are shared — never the "
                       "text."),
        design::font(design::TextStyle::caption2), design::TextTone::secondary, "connectNote");
    column->addWidget(connectNote_);

    connect(copy, &QAbstractButton::clicked, this, [this] {
        if (state_.isNull() || !state_->googleDocsPairingCode()) {
            return;
        }
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(QString::fromStdString(*state_->googleDocsPairingCode()));
        // Nothing on the screen changes: the writer hears that it was done.
        design::speakNoticeInPlace(*copyCode_, QStringLiteral("Code copied"));
    });
    connect(renew, &QAbstractButton::clicked, model_, &OnboardingModel::requestPairing);
    connect(connect_, &QAbstractButton::clicked, model_, &OnboardingModel::requestPairing);
    return block;
}

void OnboardingView::syncPairing() {
    if (state_.isNull()) {
        return;
    }
    const std::optional<std::string>& code = state_->googleDocsPairingCode();
    codeRow_->setVisible(code.has_value());
    codeNote_->setVisible(code.has_value());
    connect_->setVisible(!code.has_value());
    connectNote_->setVisible(!code.has_value());
    design::PlainText::setText(*code_, code ? QString::fromStdString(*code) : QString());
    // The code is drawn as text that the keyboard does not reach: the Copy button beside it
    // says it.
    copyCode_->setAccessibleDescription(
        code ? views::SignInFlowView::spokenCode(QString::fromStdString(*code)) : QString());
}

// --- Step 2 ---

QWidget* OnboardingView::buildMode() {
    QWidget* page = nullptr;
    QVBoxLayout* column = columnPage(page, QStringLiteral("Choose a tracking mode"));
    page->setObjectName(QStringLiteral("modeStep"));
    const auto& modes = EnumTable<TrackingMode>::entries;
    for (std::size_t index = 0; index < modes.size(); ++index) {
        auto* row = new OnboardingModeRow(modes[index].value);
        modeRows_[index] = row;
        column->addWidget(row);
        connect(row, &QAbstractButton::clicked, model_,
                [this, mode = modes[index].value] { model_->setTrackingMode(mode); });
    }
    column->addStretch(1);
    return page;
}

// --- Step 3 ---

QWidget* OnboardingView::buildWord() {
    StepLayout step =
        stepLayout("doc.text.magnifyingglass", QStringLiteral("Word & Pages integration"),
                   QString(), QStringLiteral("Grant Automation"), QStringLiteral("Continue"));
    step.page->setObjectName(QStringLiteral("wordStep"));
    wordBody_ = step.body;
    grant_ = step.primary;
    grant_->setObjectName(QStringLiteral("grantAutomation"));
    step.secondary->setObjectName(QStringLiteral("wordContinue"));
    connect(grant_, &QAbstractButton::clicked, model_, &OnboardingModel::grantAutomation);
    connect(step.secondary, &QAbstractButton::clicked, model_, &OnboardingModel::advance);
    return step.page;
}

// --- Step 4 ---

QWidget* OnboardingView::buildProject() {
    QWidget* page = nullptr;
    QVBoxLayout* column = columnPage(page, QStringLiteral("Create your first project"));
    page->setObjectName(QStringLiteral("projectStep"));
    column->addWidget(wrapped(
        QStringLiteral("A project groups your writing — a novel, article, thesis, or blog."),
        design::font(design::TextStyle::body), design::TextTone::secondary, "stepBody"));

    auto* holder = new QWidget;
    auto* form = new QFormLayout(holder);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    projectTitle_ = new QLineEdit;
    projectTitle_->setObjectName(QStringLiteral("projectTitle"));
    projectTitle_->setFrame(false);
    // Said when a target is typed without a name, which would skip the step and drop it.
    auto* titleMissing = new QLabel(
        QStringLiteral("Enter a project name, or clear Target words to skip this step."));
    titleMissing->setObjectName(QStringLiteral("projectTitleMissing"));
    titleMissing->setTextFormat(Qt::PlainText);
    titleMissing->setWordWrap(true);
    design::WordCountField::styleAsRefusal(*titleMissing);
    titleMissing->hide();
    auto* titleColumn = new QWidget;
    auto* titleLayout = new QVBoxLayout(titleColumn);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(4);
    titleLayout->addWidget(design::glassField(projectTitle_));
    titleLayout->addWidget(titleMissing);
    design::GlassLabeled::addRow(*form, QStringLiteral("Project name"), titleColumn);
    projectTarget_ = new QLineEdit;
    projectTarget_->setObjectName(QStringLiteral("projectTarget"));
    projectTarget_->setFrame(false);
    // Empty is a project without a target.
    design::WordCountField* targetCount = design::WordCountField::attach(*projectTarget_);
    design::GlassLabeled::addRow(*form, QStringLiteral("Target words"),
                                 targetCount->withMessage(design::glassField(projectTarget_)));
    deadlineToggle_ = new design::GlassToggle(QStringLiteral("Set a deadline"));
    deadlineToggle_->setObjectName(QStringLiteral("projectHasDeadline"));
    form->addRow(deadlineToggle_);
    deadline_ = new QDateEdit;
    deadline_->setObjectName(QStringLiteral("projectDeadline"));
    deadline_->setCalendarPopup(true);
    deadline_->setDisplayFormat(design::Format::dateFieldFormat());
    deadline_->setFrame(false);
    // No range: a deadline in the past is kept as picked.
    deadline_->setMinimumDate(QDate(100, 1, 1));
    deadline_->setDate(model_->deadlineDay());
    deadlineRow_ =
        design::DateFieldKeys::attach(*deadline_).withMessage(design::glassControl(deadline_));
    design::GlassLabeled::addRow(*form, QStringLiteral("Deadline"), deadlineRow_);
    form->setRowVisible(deadlineRow_, false);
    column->addWidget(holder);
    column->addStretch(1);

    connect(projectTitle_, &QLineEdit::textChanged, model_, &OnboardingModel::setProjectTitle);
    connect(projectTarget_, &QLineEdit::textChanged, model_, &OnboardingModel::setProjectTarget);
    connect(model_, &OnboardingModel::projectTargetRefused, targetCount,
            &design::WordCountField::confirm);
    connect(model_, &OnboardingModel::projectTitleMissing, this, [this, titleMissing] {
        titleMissing->show();
        projectTitle_->setAccessibleDescription(titleMissing->text());
        projectTitle_->setFocus(Qt::OtherFocusReason);
    });
    // The word goes once a name is typed, or the target it was about is cleared.
    const auto settled = [this, titleMissing] {
        if (titleMissing->isHidden()) {
            return;
        }
        if (!OnboardingModel::trimmedSpacesAndTabs(projectTitle_->text()).isEmpty() ||
            OnboardingModel::trimmedSpacesAndTabs(projectTarget_->text()).isEmpty()) {
            titleMissing->hide();
            projectTitle_->setAccessibleDescription(QString());
        }
    };
    connect(projectTitle_, &QLineEdit::textChanged, this, settled);
    connect(projectTarget_, &QLineEdit::textChanged, this, settled);
    connect(deadlineToggle_, &design::GlassToggle::toggled, this, [this, form](bool on) {
        model_->setHasDeadline(on);
        form->setRowVisible(deadlineRow_, on);
    });
    connect(deadline_, &QDateEdit::dateChanged, model_, &OnboardingModel::setDeadlineDay);
    return page;
}

// --- Drawing from the model ---

void OnboardingView::render() {
    const std::vector<OnboardingApplication>& applications = model_->data().applications;
    const bool empty = applications.empty();
    noApplications_->setVisible(empty);
    addApplication_->setVisible(empty);
    applicationScroll_->setVisible(!empty);
    // A reload after a switch finds the same rows (an installed application switched on is
    // recorded under the same name and type): they stay, so the switch is not swapped under
    // the pointer and the list keeps its place and scroll.
    const bool sameRows = std::equal(
        applicationRows_.begin(), applicationRows_.end(), applications.begin(), applications.end(),
        [](const ApplicationRow& row, const OnboardingApplication& application) {
            return row.application.displayName == application.displayName &&
                   row.application.exactCount() == application.exactCount();
        });
    if (!sameRows) {
        rebuildApplicationRows();
    }
    for (std::size_t index = 0; index < applications.size(); ++index) {
        applicationRows_[index].application = applications[index];
        applicationRows_[index].toggle->setObjectName(switchName(applications[index]));
    }
    syncApplicationSwitches(true);

    design::PlainText::setText(*wordBody_, model_->wordStepBody());
    grant_->setVisible(model_->offersAutomation());
}

void OnboardingView::rebuildApplicationRows() {
    QWidget& list = *applicationList_->parentWidget();
    const screens::RowFocus focus = screens::RowFocus::take(list, kRowKey);
    views::clearLayout(*applicationList_);
    applicationRows_.clear();
    for (const OnboardingApplication& application : model_->data().applications) {
        auto* row = new QWidget;
        row->setProperty(kRowKey, QString::fromStdString(application.bundleIdentifier));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* toggle = new design::GlassSwitch;
        toggle->setCheckable(true);
        // The name beside it is a separate label: the switch speaks it, and what it records.
        toggle->setAccessibleName(qtext(application.displayName));
        toggle->setAccessibleDescription(CapabilityBadge::textFor(application.exactCount()));
        line->addWidget(toggle);
        auto* label = new QHBoxLayout;
        label->setSpacing(6);
        label->addWidget(design::toneLabel(qtext(application.displayName),
                                           design::font(design::TextStyle::body),
                                           design::TextTone::primary, nullptr));
        label->addWidget(new CapabilityBadge(application.exactCount()));
        line->addLayout(label);
        line->addStretch(1);
        applicationList_->addWidget(row);
        connect(toggle, &QAbstractButton::toggled, this,
                [this, index = applicationRows_.size()](bool on) {
                    if (index < applicationRows_.size()) {
                        // A copy: the write publishes settings, and a later load may replace it.
                        const OnboardingApplication application =
                            applicationRows_[index].application;
                        model_->setApplicationSelected(application, on);
                    }
                });
        applicationRows_.push_back(ApplicationRow{.toggle = toggle, .application = application});
    }
    // The rows join the end of the window's focus chain: back between the step's text and
    // Google Docs, and the focus back on the switch it was on.
    applyReadingOrder();
    focus.restore(list, addApplication_);
}

void OnboardingView::syncSelection() {
    if (state_.isNull()) {
        return;
    }
    syncApplicationSwitches(false);
    const TrackingMode mode = state_->settings().trackingMode;
    for (OnboardingModeRow* row : modeRows_) {
        row->setCurrent(row->mode() == mode);
    }
    followChosenMode();
}

void OnboardingView::followChosenMode() {
    // Tab enters the group of modes on the chosen one and leaves it from there, as it does a
    // desktop's radio group; the arrows move within it. The others keep the focus a click
    // gives.
    for (OnboardingModeRow* row : modeRows_) {
        row->setFocusPolicy(row->isCurrent() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void OnboardingView::applyReadingOrder() {
    // Every mode in its place in the chain, so whichever is chosen later is met where it
    // reads; only then is Tab kept to the chosen one.
    for (OnboardingModeRow* row : modeRows_) {
        row->setFocusPolicy(Qt::StrongFocus);
    }
    screens::ReadingOrder::apply(*this);
    followChosenMode();
}

void OnboardingView::syncApplicationSwitches(bool unrecordedToo) {
    for (const ApplicationRow& row : applicationRows_) {
        // An installed row just switched on stays on until the load that finds its record.
        if (!row.application.isRecorded() && !unrecordedToo) {
            continue;
        }
        const QSignalBlocker blocker(row.toggle);
        row.toggle->setChecked(model_->isSelected(row.application));
    }
}

}  // namespace lexmoor::app::settings
