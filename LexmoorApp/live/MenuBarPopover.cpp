#include "live/MenuBarPopover.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "charts/HourlyBars.h"
#include "design/BrandButton.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/Painting.h"
#include "design/PaletteFollowing.h"
#include "design/QuorvaneMark.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "live/FlameMark.h"
#include "live/FlameTicker.h"
#include "live/SprintCountdownRing.h"
#include "model/DurationFormatter.h"
#include "model/EnumTable.h"
#include "model/Numeric.h"
#include "services/SprintService.h"
#include "shell/AppState.h"

namespace lexmoor::app {

using design::BrandButton;
using design::Format;
using design::SymbolCatalogue;
using design::TextStyle;
using design::TextTone;
using design::Theme;

namespace {

constexpr double kStateLineInterval = 1.0;

// The picker's rows: every type but unknown, in declaration order.
constexpr std::array kPickerTypes{
    SessionType::drafting, SessionType::editing,  SessionType::revising, SessionType::proofreading,
    SessionType::research, SessionType::planning, SessionType::other};

QString decimal(std::int64_t value) {
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(end - buffer.data()));
}

QLabel* label(const QString& text, TextStyle style, TextTone tone = TextTone::primary,
              QWidget* parent = nullptr) {
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*made, style, tone);
    return made;
}

QLabel* styledLabel(const QString& text, const QFont& font, TextTone tone = TextTone::primary) {
    QLabel* made = label(text, TextStyle::body, tone);
    made->setFont(font);
    return made;
}

QLabel* symbolLabel(std::string_view symbol, design::PaletteColour colour, int side) {
    auto* made = new QLabel;
    design::setSymbol(*made, symbol, std::move(colour), side);
    made->setFixedSize(side, side);
    return made;
}

BrandButton* iconButton(std::string_view symbol, const QString& tip) {
    BrandButton* button = design::brandButton(QString(), false);
    button->setSymbol(symbol);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// A hairline across the popover.
class Divider final : public QWidget {
  public:
    Divider() { setFixedHeight(1); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::primary(palette(), 0.12));
    }
};

// The small spinning indicator of the loading row; it turns only while shown.
class BusyIndicator final : public QWidget {
  public:
    BusyIndicator() {
        setFixedSize(16, 16);
        turn_.setStartValue(0.0);
        turn_.setEndValue(360.0);
        turn_.setDuration(1000);
        turn_.setLoopCount(-1);
        QObject::connect(&turn_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

  protected:
    void showEvent(QShowEvent*) override { turn_.start(); }
    void hideEvent(QHideEvent*) override { turn_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(Theme::primary(palette(), 0.15), 2));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Theme::secondaryText(palette()), 2, Qt::SolidLine, Qt::RoundCap));
        const int start = static_cast<int>(90 - turn_.currentValue().toDouble()) * 16;
        painter.drawArc(ring, start, -100 * 16);
    }

  private:
    QVariantAnimation turn_;
};

QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QVBoxLayout* column(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace

MenuBarPopover::MenuBarPopover(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), state_(state), actions_(state) {
    setObjectName(QStringLiteral("quickView"));
    setFixedWidth(kWidth);
    build();

    connect(&state, &AppState::accountLoadedChanged, this, &MenuBarPopover::updateGate);
    connect(&state, &AppState::accountStateChanged, this, &MenuBarPopover::updateGate);
    connect(&state, &AppState::availableUpdateChanged, this, &MenuBarPopover::updateUpdateRow);
    connect(&state, &AppState::settingsChanged, this, &MenuBarPopover::updatePicker);
    connect(&state, &AppState::dataVersionChanged, this, [this] {
        if (isVisible() && showsSignedIn()) {
            readData();
        }
    });
    connect(&state.flame(), &FlameModel::stateChanged, this, &MenuBarPopover::updateFlame);
    connect(&state.tracking(), &TrackingModel::snapshotChanged, this, [this] {
        updateToday();
        updateSession();
    });
    connect(&state.sprint(), &SprintModel::snapshotChanged, this, &MenuBarPopover::updateSprint);

    updateFlame();
    updateUpdateRow();
    updateToday();
    updateSession();
    updateSprint();
    updatePicker();
    updateGate();
}

MenuBarPopover::~MenuBarPopover() {
    disarmStateLine();
}

// --- Building ---

void MenuBarPopover::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    layout->addWidget(buildHeader());
    updateButton_ = design::brandButton(QString(), true);
    updateButton_->setSymbol("arrow.down.circle.fill");
    updateButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(updateButton_, &QAbstractButton::clicked, this, [this] { actions_.openUpdate(); });
    layout->addWidget(updateButton_);
    layout->addWidget(new Divider);

    loading_ = buildLoading();
    signedOut_ = buildSignedOut();
    signedIn_ = buildSignedIn();
    layout->addWidget(loading_);
    layout->addWidget(signedOut_);
    layout->addWidget(signedIn_);
    // The layout fixes the height to the content; the width is the popover's.
    for (QWidget* section : {loading_, signedOut_, signedIn_}) {
        section->setFixedWidth(kWidth - 32);
    }
}

QWidget* MenuBarPopover::buildHeader() {
    auto* header = new QWidget;
    QHBoxLayout* layout = row(header, 6);
    // The mark without its shadow, so its tile stands on the content's edge.
    auto* mark = new QLabel;
    mark->setPixmap(design::QuorvaneMark::picture(24, devicePixelRatioF()));
    mark->setFixedSize(24, 24);
    layout->addWidget(mark, 0, Qt::AlignVCenter);
    layout->addWidget(styledLabel(QStringLiteral("Quorvane"), design::systemFont(13, QFont::Bold)),
                      0, Qt::AlignVCenter);
    layout->addStretch(1);

    auto* flameColumn = new QWidget;
    QVBoxLayout* flameLayout = column(flameColumn, 2);
    flame_ = new FlameMarkView(FlameTicker::of(state_), 24, FlameMark::Style::tile);
    flameWord_ = label(QString(), TextStyle::caption2, TextTone::secondary);
    flameLayout->addWidget(flame_, 0, Qt::AlignRight);
    flameLayout->addWidget(flameWord_, 0, Qt::AlignRight);
    layout->addWidget(flameColumn, 0, Qt::AlignVCenter);
    return header;
}

QWidget* MenuBarPopover::buildLoading() {
    auto* loading = new QWidget;
    QHBoxLayout* layout = row(loading, 8);
    layout->addWidget(new BusyIndicator);
    layout->addWidget(
        label(QStringLiteral("Checking your account…"), TextStyle::body, TextTone::secondary));
    layout->addStretch(1);
    return loading;
}

QWidget* MenuBarPopover::buildSignedOut() {
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 10);
    layout->addWidget(label(QStringLiteral("Sign in to start tracking"), TextStyle::headline));
    auto* buttons = new QWidget;
    QHBoxLayout* buttonRow = row(buttons, 8);
    BrandButton* signIn = design::brandButton(QStringLiteral("Sign in"), true);
    signIn->setSymbol("person.crop.circle");
    connect(signIn, &QAbstractButton::clicked, this,
            [this] { closeAfter(&LiveActions::openDashboard); });
    BrandButton* quit = iconButton("power", QStringLiteral("Quit Quorvane"));
    connect(quit, &QAbstractButton::clicked, this, [this] { closeAfter(&LiveActions::quit); });
    buttonRow->addWidget(signIn);
    buttonRow->addWidget(quit);
    buttonRow->addStretch(1);
    layout->addWidget(buttons);
    return section;
}

QWidget* MenuBarPopover::buildSignedIn() {
    auto* content = new QWidget;
    QVBoxLayout* layout = column(content, 14);
    layout->addWidget(buildToday());
    layout->addWidget(new Divider);
    layout->addWidget(buildSession());
    layout->addWidget(new Divider);
    layout->addWidget(buildSprint());
    layout->addWidget(new Divider);
    layout->addWidget(buildFooter());
    return content;
}

QWidget* MenuBarPopover::buildToday() {
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 8);
    QLabel* title = label(QStringLiteral("Today"), TextStyle::caption, TextTone::secondary);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* figures = new QWidget;
    QHBoxLayout* figureRow = row(figures, 16);
    const auto stat = [&](QLabel*& value, const QString& caption) {
        auto* box = new QWidget;
        QVBoxLayout* boxLayout = column(box, 0);
        value = styledLabel(QString(), design::systemFont(15, QFont::DemiBold));
        boxLayout->addWidget(value);
        boxLayout->addWidget(label(caption, TextStyle::caption2, TextTone::secondary));
        figureRow->addWidget(box, 0, Qt::AlignTop);
    };
    stat(todayWords_, QStringLiteral("words"));
    stat(todayActive_, QStringLiteral("active"));
    stat(todaySessions_, QStringLiteral("sessions"));
    todayWords_->setObjectName(QStringLiteral("todayWords"));
    todayActive_->setObjectName(QStringLiteral("todayActive"));
    todaySessions_->setObjectName(QStringLiteral("todaySessions"));
    figureRow->addStretch(1);
    layout->addWidget(figures);

    auto* streakRow = new QWidget;
    QHBoxLayout* streakLayout = row(streakRow, 4);
    streakLayout->addWidget(
        symbolLabel(SymbolCatalogue::flameFill, design::fixedColour(QColor(255, 149, 0)), 14));
    streak_ = label(QString(), TextStyle::callout);
    streakLayout->addWidget(streak_);
    streakLayout->addStretch(1);
    layout->addWidget(streakRow);

    hourly_ = new HourlyBars({}, Theme::ember(), 40);
    layout->addWidget(hourly_);
    return section;
}

QWidget* MenuBarPopover::buildSession() {
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 8);

    projectBox_ = new QWidget;
    QVBoxLayout* projectLayout = column(projectBox_, 2);
    projectLayout->addWidget(
        label(QStringLiteral("Current Project"), TextStyle::caption, TextTone::secondary));
    projectTitle_ = styledLabel(QString(), design::systemFont(11, QFont::Medium));
    projectLayout->addWidget(projectTitle_);
    layout->addWidget(projectBox_);

    openSession_ = new QWidget;
    QVBoxLayout* openLayout = column(openSession_, 8);
    auto* stateRow = new QWidget;
    QHBoxLayout* stateLayout = row(stateRow, 6);
    stateLine_ = label(QString(), TextStyle::callout);
    netWords_ = label(QString(), TextStyle::callout, TextTone::secondary);
    stateLayout->addWidget(stateLine_);
    stateLayout->addStretch(1);
    stateLayout->addWidget(netWords_);
    openLayout->addWidget(stateRow);
    auto* controls = new QWidget;
    QHBoxLayout* controlLayout = row(controls, 8);
    resume_ = design::brandButton(QStringLiteral("Resume"), true);
    pause_ = design::brandButton(QStringLiteral("Pause"), false);
    BrandButton* stop = design::brandButton(QStringLiteral("Stop"), false);
    connect(resume_, &QAbstractButton::clicked, this, [this] { actions_.resumeSession(); });
    connect(pause_, &QAbstractButton::clicked, this, [this] { actions_.pauseSession(); });
    connect(stop, &QAbstractButton::clicked, this, [this] { actions_.stopSession(); });
    controlLayout->addWidget(resume_);
    controlLayout->addWidget(pause_);
    controlLayout->addWidget(stop);
    controlLayout->addStretch(1);
    openLayout->addWidget(controls);
    layout->addWidget(openSession_);

    startControls_ = new QWidget;
    QHBoxLayout* startLayout = row(startControls_, 8);
    BrandButton* start = design::brandButton(QStringLiteral("Start Session"), true);
    start->setSymbol("play.fill");
    connect(start, &QAbstractButton::clicked, this, [this] { actions_.startSession(); });
    picker_ = new QComboBox;
    picker_->setAccessibleName(QStringLiteral("Session type"));
    for (const SessionType type : kPickerTypes) {
        picker_->addItem(QString::fromUtf8(displayName(type).data(),
                                           static_cast<qsizetype>(displayName(type).size())),
                         static_cast<int>(type));
    }
    picker_->setFixedWidth(110);
    connect(picker_, &QComboBox::activated, this, [this](int index) {
        if (updatingPicker_ || index < 0) {
            return;
        }
        actions_.chooseSessionType(static_cast<SessionType>(picker_->itemData(index).toInt()));
    });
    startLayout->addWidget(start);
    startLayout->addWidget(design::glassPicker(picker_));
    // Beside the start button, it says nothing of itself: a screen reader hears it from the
    // label tied to it.
    design::GlassLabeled::tieUnseen(*picker_, picker_->accessibleName());
    startLayout->addStretch(1);
    layout->addWidget(startControls_);
    return section;
}

QWidget* MenuBarPopover::buildSprint() {
    auto* section = new QWidget;
    QVBoxLayout* layout = column(section, 8);

    sprintActive_ = new QWidget;
    QHBoxLayout* activeLayout = row(sprintActive_, 8);
    activeLayout->addWidget(symbolLabel("timer", design::fixedColour(Theme::accent()), 16));
    sprintClock_ = label(QString(), TextStyle::headline);
    sprintWords_ = label(QString(), TextStyle::callout, TextTone::secondary);
    BrandButton* finish = design::brandButton(QStringLiteral("Finish"), false);
    connect(finish, &QAbstractButton::clicked, this, [this] { actions_.finishSprint(); });
    activeLayout->addWidget(sprintClock_);
    activeLayout->addWidget(sprintWords_);
    activeLayout->addStretch(1);
    activeLayout->addWidget(finish);
    layout->addWidget(sprintActive_);

    sprintPresets_ = new QWidget;
    QHBoxLayout* presetLayout = row(sprintPresets_, 8);
    presetLayout->addWidget(symbolLabel("timer", Theme::secondaryText, 12));
    presetLayout->addWidget(
        label(QStringLiteral("Sprint"), TextStyle::caption, TextTone::secondary));
    presetLayout->addStretch(1);
    for (const int minutes : SprintService::kPresetMinutes) {
        BrandButton* preset = design::brandButton(decimal(minutes) + QStringLiteral("m"), false);
        connect(preset, &QAbstractButton::clicked, this,
                [this, minutes] { actions_.startSprint(minutes); });
        presetLayout->addWidget(preset);
    }
    layout->addWidget(sprintPresets_);
    return section;
}

QWidget* MenuBarPopover::buildFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* layout = row(footer, 6);
    BrandButton* dashboard = design::brandButton(QStringLiteral("Dashboard"), false);
    dashboard->setSymbol("rectangle.on.rectangle");
    connect(dashboard, &QAbstractButton::clicked, this,
            [this] { closeAfter(&LiveActions::openDashboard); });
    BrandButton* settings = iconButton("gearshape", QStringLiteral("Settings"));
    connect(settings, &QAbstractButton::clicked, this,
            [this] { closeAfter(&LiveActions::openSettings); });
    BrandButton* quit = iconButton("power", QStringLiteral("Quit Quorvane"));
    connect(quit, &QAbstractButton::clicked, this, [this] { closeAfter(&LiveActions::quit); });
    layout->addWidget(dashboard);
    layout->addStretch(1);
    layout->addWidget(settings);
    layout->addWidget(quit);
    return footer;
}

// --- Following the state ---

bool MenuBarPopover::showsSignedIn() const {
    return actions_.controlsAvailable();
}

void MenuBarPopover::updateGate() {
    const bool loaded = state_.accountLoaded();
    const bool signedIn = showsSignedIn();
    const bool wasSignedIn = signedIn_->isVisibleTo(this);
    loading_->setVisible(!loaded);
    signedOut_->setVisible(loaded && !signedIn);
    signedIn_->setVisible(signedIn);
    if (signedIn && !wasSignedIn && isVisible()) {
        readData();
    }
    updateSession();
}

void MenuBarPopover::updateUpdateRow() {
    const std::optional<UpdateInfo>& update = state_.availableUpdate();
    updateButton_->setVisible(update.has_value());
    if (update) {
        updateButton_->setText(QStringLiteral("Update to ") +
                               QString::fromStdString(update->version));
    }
}

void MenuBarPopover::updateFlame() {
    const FlameState& flame = state_.flame().state();
    flame_->setIntensity(flame.intensity);
    flame_->setAnimated(flame.isActive);
    switch (flame.level) {
        case FlameState::Level::embers:
            flameWord_->setText(QStringLiteral("Embers"));
            break;
        case FlameState::Level::steady:
            flameWord_->setText(QStringLiteral("Steady"));
            break;
        case FlameState::Level::blazing:
            flameWord_->setText(QStringLiteral("Blazing"));
            break;
    }
}

void MenuBarPopover::updateToday() {
    const TrackingSnapshot& snapshot = state_.tracking().snapshot();
    // Today's stored totals gain a session only when it ends; the one running now is added so
    // the figures never read 0 beside a live session line.
    std::int64_t words = snapshot.todayNetWords;
    double activeSeconds = snapshot.todayActiveSeconds;
    std::int64_t sessions = snapshot.todaySessions;
    if (snapshot.isSessionOpen()) {
        words = saturatingAdd(words, snapshot.currentSessionNetWords.value_or(0));
        activeSeconds += std::max(0.0, snapshot.currentSessionActiveSeconds);
        sessions = saturatingAdd(sessions, std::int64_t{1});
    }
    todayWords_->setText(Format::int_(words));
    todayActive_->setText(QString::fromStdString(DurationFormatter::short_(activeSeconds)));
    todaySessions_->setText(decimal(sessions));
}

void MenuBarPopover::updateSession() {
    const TrackingSnapshot& snapshot = state_.tracking().snapshot();
    const bool open = snapshot.isSessionOpen();
    openSession_->setVisible(open);
    startControls_->setVisible(!open);
    const bool paused = snapshot.state == SessionState::paused;
    resume_->setVisible(paused);
    pause_->setVisible(!paused);
    if (snapshot.currentSessionNetWords) {
        const std::int64_t words = *snapshot.currentSessionNetWords;
        netWords_->setText((words >= 0 ? QStringLiteral("+") : QString()) + Format::int_(words) +
                           QStringLiteral(" net"));
    }
    netWords_->setVisible(snapshot.currentSessionNetWords.has_value());
    updateStateLine();
    if (open && isVisible() && showsSignedIn()) {
        armStateLine();
    } else {
        disarmStateLine();
    }
}

void MenuBarPopover::updateSprint() {
    const SprintSnapshot& snapshot = state_.sprint().snapshot();
    sprintActive_->setVisible(snapshot.isActive);
    sprintPresets_->setVisible(!snapshot.isActive);
    sprintClock_->setText(SprintCountdownRing::clock(snapshot.remainingSeconds));
    sprintWords_->setText(
        QStringLiteral("· ") + (snapshot.netWords >= 0 ? QStringLiteral("+") : QString()) +
        Format::counted(snapshot.netWords, QStringLiteral("word"), QStringLiteral("words")));
}

void MenuBarPopover::updatePicker() {
    const SessionType stored = state_.settings().defaultSessionType;
    const auto found = std::find(kPickerTypes.begin(), kPickerTypes.end(), stored);
    updatingPicker_ = true;
    // A stored type the picker does not offer (unknown) selects no row.
    picker_->setCurrentIndex(
        found == kPickerTypes.end() ? -1 : static_cast<int>(found - kPickerTypes.begin()));
    updatingPicker_ = false;
}

QString MenuBarPopover::sessionStateText(double secondsSince1970) const {
    const TrackingSnapshot& snapshot = state_.tracking().snapshot();
    if (!snapshot.currentSessionStartedAt) {
        const std::string_view raw = rawValue(snapshot.state);
        QString name = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
        if (!name.isEmpty()) {
            name[0] = name[0].toUpper();
        }
        return name;
    }
    const double elapsed = secondsSince1970 - snapshot.currentSessionStartedAt->secondsSince1970();
    return (snapshot.state == SessionState::paused ? QStringLiteral("Paused · ")
                                                   : QStringLiteral("Active · ")) +
           QString::fromStdString(DurationFormatter::short_(elapsed));
}

void MenuBarPopover::updateStateLine() {
    stateLine_->setText(
        sessionStateText(state_.container().dateProvider()->now().secondsSince1970()));
}

void MenuBarPopover::readData() {
    AppContainer& container = state_.container();
    const std::int64_t streak = container.statistics()->streakStatistics().currentStreak;
    streak_->setText(decimal(streak) + QStringLiteral(" day streak"));
    std::vector<double> hours;
    for (const HourPattern& hour :
         container.statistics()->hourlyStatistics(container.dateProvider()->now())) {
        hours.push_back(static_cast<double>(hour.netWords));
    }
    hourly_->setValues(std::move(hours));
    const std::optional<Project> project = state_.currentProject();
    projectBox_->setVisible(project.has_value());
    if (project) {
        projectTitle_->setText(QString::fromStdString(project->title));
    }
}

void MenuBarPopover::armStateLine() {
    if (stateLineTimer_ != 0) {
        return;
    }
    stateLineTimer_ =
        state_.scheduler()->schedule(kStateLineInterval, [self = QPointer<MenuBarPopover>(this)] {
            if (self.isNull()) {
                return;
            }
            self->stateLineTimer_ = 0;
            self->updateSession();
        });
}

void MenuBarPopover::disarmStateLine() {
    if (stateLineTimer_ != 0) {
        state_.scheduler()->cancel(stateLineTimer_);
        stateLineTimer_ = 0;
    }
}

void MenuBarPopover::closeAfter(void (LiveActions::*action)()) {
    close();
    (actions_.*action)();
}

// --- Opening and drawing ---

QPoint MenuBarPopover::placement(const QRect& anchor, QSize size, const QRect& available) {
    QPoint at(anchor.left(), anchor.bottom() + 1);
    if (at.y() + size.height() > available.bottom() + 1) {
        at.setY(anchor.top() - size.height());
    }
    at.setX(std::clamp(at.x(), available.left(),
                       std::max(available.left(), available.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), available.top(),
                       std::max(available.top(), available.bottom() + 1 - size.height())));
    return at;
}

void MenuBarPopover::popUpAt(const QRect& anchor, const QRect& available) {
    anchor_ = anchor;
    available_ = available;
    adjustSize();
    move(placement(anchor, sizeHint().expandedTo(size()), available));
    show();
    raise();
    activateWindow();
}

void MenuBarPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (showsSignedIn()) {
        readData();
    }
    updateSession();
    // The figures just read, and the polish that showing brings, change the sections' heights
    // through layout requests that settle one level per event-loop pass. Settling them now,
    // before the window maps, keeps it from opening at a stale height and then jumping.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void MenuBarPopover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A section that grows or shrinks while open (a sprint started or ended) would otherwise
    // push the bottom over the tray icon, or leave the popover floating away from it.
    if (isVisible() && anchor_) {
        move(placement(*anchor_, size(), available_));
    }
}

void MenuBarPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    disarmStateLine();
}

void MenuBarPopover::paintEvent(QPaintEvent*) {
    // Square: a popup has no compositor's alpha to rely on everywhere.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(QPen(Theme::primary(palette(), 0.15), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace lexmoor::app
