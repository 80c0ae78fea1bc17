#include "screens/settings/SettingsView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QUuid>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/FocusScroller.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/Headers.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/WordCountField.h"
#include "model/EnumTable.h"
#include "model/LexmoorError.h"
#include "screens/ReadingOrder.h"
#include "screens/ScreenModel.h"
#include "screens/SpokenNames.h"
#include "screens/linux/FileDialogPicker.h"
#include "screens/settings/ApplicationsCard.h"
#include "screens/settings/DataManagementCard.h"
#include "screens/settings/HotkeyRecorder.h"
#include "screens/settings/PaletteGrid.h"
#include "screens/settings/PermissionCenterView.h"
#include "screens/settings/SettingsStepper.h"
#include "screens/settings/linux/FileManagerRevealer.h"
#include "screens/settings/linux/XcbKeysymSource.h"
#include "shell/views/TrackingStatusLabel.h"
#include "tracking/permissions/PermissionRequirement.h"

namespace lexmoor::app::settings {

namespace {

constexpr int kPageWidth = 760;
constexpr int kPagePadding = 24;
constexpr int kCardSpacing = 22;

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A card: the header, then the controls 12 points apart, padded 20 on glass.
QWidget* card(const QString& title, const QString& subtitle, QVBoxLayout*& column) {
    auto* content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new design::SectionHeader(title, subtitle, content));
    return design::cardStyle(content);
}

QLabel* note(const QString& value, QWidget* parent = nullptr) {
    QLabel* label = design::toneLabel(value, design::font(design::TextStyle::caption),
                                      design::TextTone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

// A note under the switch it explains: heard with the switch, after its state.
QLabel* switchNote(design::GlassToggle& toggle, const QString& value) {
    QLabel* label = note(value);
    screens::describeWith(toggle.glassSwitch(), *label);
    return label;
}

QFormLayout* form(QVBoxLayout& column) {
    auto* holder = new QWidget;
    auto* layout = new QFormLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(10);
    layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    column.addWidget(holder);
    return layout;
}

int qtDayOf(int weekday) {
    return weekday == 1 ? 7 : weekday - 1;
}

}  // namespace

SettingsView::SettingsView(AppState& state, Dependencies dependencies, QWidget* parent)
    : ScreenView(QStringLiteral("Settings"), parent),
      state_(&state),
      dependencies_(std::move(dependencies)),
      model_(new SettingsModel(state, this)) {
    setObjectName(QStringLiteral("settings"));
    attach(*model_);
    if (!dependencies_.picker) {
        dependencies_.picker = std::make_shared<screens::FileDialogPicker>(this);
    }
    scrollArea().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The cards keep a readable width and sit at the leading edge of a wide window.
    auto* row = new QHBoxLayout;
    auto* cards = new QWidget;
    cards->setMaximumWidth(kPageWidth - 2 * kPagePadding);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardSpacing);
    row->addWidget(cards, 1);
    row->addStretch(0);
    ScreenView::column().addLayout(row);
    ScreenView::column().addStretch(1);

    column->addWidget(buildHeader());
    column->addWidget(buildGeneral());
    column->addWidget(buildWriterCard());
    column->addWidget(buildTracking());
    column->addWidget(buildSessionRecording());
    applications_ = new ApplicationsCard(state, dependencies_.picker);
    column->addWidget(design::cardStyle(applications_));
    column->addWidget(buildSchedule());
    column->addWidget(buildStreaks());
    column->addWidget(buildNotifications());
    column->addWidget(buildCommunity());
    column->addWidget(buildPosts());
    column->addWidget(buildPrivacy());
    permissions_ = new PermissionCenterView(state, cards);
    column->addWidget(permissions_);
    data_ = new DataManagementCard(state, dependencies_.picker, dependencies_.revealer);
    column->addWidget(design::cardStyle(data_));

    connect(&state, &AppState::settingsChanged, this, &SettingsView::sync);
    sync();

    // Tab reads the page top to bottom, whatever a card builds again after a load (the rows of
    // the applications, the backups): each load of a model on the page, after the card has
    // drawn it, puts the page's controls back in reading order.
    for (screens::ScreenModel* model : findChildren<screens::ScreenModel*>()) {
        connect(model, &screens::ScreenModel::loaded, this,
                [this] { screens::ReadingOrder::apply(*this); });
    }
    screens::ReadingOrder::apply(*this);
    design::FocusScroller::attach(*this);
}

void SettingsView::render() {
    syncPalettes();
}

SettingsView::~SettingsView() {
    detachControls();
}

SettingsView* SettingsView::makeForDesktop(AppState& state) {
    return new SettingsView(state, Dependencies{
                                       .revealer = std::make_shared<FileManagerRevealer>(),
                                       .keysyms = std::make_shared<XcbKeysymSource>(),
                                       .picker = nullptr,
                                   });
}

QString SettingsView::unlockHint(CardPalette palette,
                                 const std::vector<Achievement>& achievements) {
    const auto id = unlockAchievementID(palette);
    if (!id) {
        return QStringLiteral("Locked");
    }
    for (const Achievement& achievement : achievements) {
        if (achievement.id == *id) {
            return QStringLiteral("Locked — ") + QString::fromStdString(achievement.title);
        }
    }
    return QStringLiteral("Locked");
}

std::vector<int> SettingsView::weekdayOrder(WeekStart start) {
    if (start == WeekStart::monday) {
        return {2, 3, 4, 5, 6, 7, 1};
    }
    return {1, 2, 3, 4, 5, 6, 7};
}

void SettingsView::change(const std::function<void(UserSettings&)>& change) {
    if (!state_.isNull()) {
        state_->changeSettings(change);
    }
}

void SettingsView::sync() {
    for (const auto& syncOne : syncs_) {
        syncOne();
    }
    syncPalettes();
}

// --- Building blocks -------------------------------------------------------------------

namespace {

// Shows one stored value in a control and writes changes back; the caller keeps the sync.
struct Binder {
    SettingsView* view;
    std::vector<std::function<void()>>& syncs;
    std::function<const UserSettings&()> settings;
    std::function<void(const std::function<void(UserSettings&)>&)> write;

    design::GlassToggle* toggle(QVBoxLayout& column, const QString& label, const char* name,
                                std::function<bool(const UserSettings&)> read,
                                std::function<void(UserSettings&, bool)> assign) {
        auto* control = new design::GlassToggle(label);
        control->setObjectName(QString::fromLatin1(name));
        column.addWidget(control);
        QObject::connect(control, &design::GlassToggle::toggled, view,
                         [write = write, assign](bool on) {
                             write([&](UserSettings& settings) { assign(settings, on); });
                         });
        syncs.push_back([settings = settings, control, read] {
            const QSignalBlocker blocker(control);
            control->setChecked(read(settings()));
        });
        return control;
    }

    template <class Enum>
    QComboBox* picker(QFormLayout& layout, const QString& label, const char* name,
                      std::function<Enum(const UserSettings&)> read,
                      std::function<void(UserSettings&, Enum)> assign) {
        auto* control = new QComboBox;
        control->setObjectName(QString::fromLatin1(name));
        for (const auto& entry : EnumTable<Enum>::entries) {
            control->addItem(text(entry.display));
        }
        design::GlassLabeled::addRow(layout, label, design::glassPicker(control));
        // `activated` is the user's choice only, the current one again too.
        QObject::connect(control, &QComboBox::activated, view, [write = write, assign](int index) {
            if (index < 0 || index >= static_cast<int>(EnumTable<Enum>::entries.size())) {
                return;
            }
            const Enum value = EnumTable<Enum>::entries[static_cast<std::size_t>(index)].value;
            write([&](UserSettings& settings) { assign(settings, value); });
        });
        syncs.push_back([settings = settings, control, read] {
            const QSignalBlocker blocker(control);
            const Enum value = read(settings());
            for (std::size_t index = 0; index < EnumTable<Enum>::entries.size(); ++index) {
                if (EnumTable<Enum>::entries[index].value == value) {
                    control->setCurrentIndex(static_cast<int>(index));
                }
            }
        });
        return control;
    }

    SettingsStepper* stepper(QVBoxLayout& column, const char* name, std::int64_t minimum,
                             std::int64_t maximum, std::int64_t step,
                             std::function<std::int64_t(const UserSettings&)> read,
                             std::function<QString(std::int64_t)> label,
                             std::function<void(UserSettings&, std::int64_t)> assign) {
        auto* control = new SettingsStepper(minimum, maximum, step);
        control->setObjectName(QString::fromLatin1(name));
        column.addWidget(control);
        QObject::connect(control, &SettingsStepper::stepped, view,
                         [write = write, assign](std::int64_t value) {
                             write([&](UserSettings& settings) { assign(settings, value); });
                         });
        syncs.push_back([settings = settings, control, read, label] {
            const QSignalBlocker blocker(control);
            const std::int64_t value = read(settings());
            control->setValue(value, label(value));
        });
        return control;
    }
};

}  // namespace

QWidget* SettingsView::buildHeader() {
    return new design::BrandHeader(QStringLiteral("Settings"),
                                   QStringLiteral("Tracking, applications and privacy"),
                                   "gearshape");
}

QWidget* SettingsView::buildGeneral() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("General"), QString(), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};

    auto* launch = new design::GlassToggle(QStringLiteral("Launch at Login"));
    launch->setObjectName(QStringLiteral("launchAtLogin"));
    column->addWidget(launch);
    connect(launch, &design::GlassToggle::toggled, this, &SettingsView::setLaunchAtLogin);
    syncs_.push_back([this, launch] {
        const QSignalBlocker blocker(launch);
        launch->setChecked(state_->settings().launchAtLogin);
    });

    bind.toggle(
        *column, QStringLiteral("Start tracking at launch"), "startTrackingAtLaunch",
        [](const UserSettings& s) { return s.startTrackingAtLaunch; },
        [](UserSettings& s, bool on) { s.startTrackingAtLaunch = on; });
    // This desktop's tray shows no text beside its icon: the figures live in its tooltip
    // and menu.
    design::GlassToggle* tray = bind.toggle(
        *column, QStringLiteral("Show live session in tray"), "menuBarShowsWordCount",
        [](const UserSettings& s) { return s.menuBarShowsWordCount; },
        [](UserSettings& s, bool on) { s.menuBarShowsWordCount = on; });
    column->addWidget(switchNote(
        *tray, QStringLiteral("At rest the tray icon's tooltip and menu show today's words; while "
                              "a session is active they show the live word count and elapsed "
                              "time.")));
    design::GlassToggle* hud = bind.toggle(
        *column, QStringLiteral("Floating writing HUD"), "hudEnabled",
        [](const UserSettings& s) { return s.effectiveHUDEnabled(); },
        [](UserSettings& s, bool on) { s.hudEnabled = on; });
    column->addWidget(switchNote(
        *hud, QStringLiteral("Off by default. A small always-on-top panel shown while a session "
                             "is active; drag it anywhere and the position is remembered.")));
    design::GlassToggle* island = bind.toggle(
        *column, QStringLiteral("Writing island at the top of the screen"), "writingIslandEnabled",
        [](const UserSettings& s) { return s.effectiveWritingIslandEnabled(); },
        [](UserSettings& s, bool on) { s.writingIslandEnabled = on; });
    column->addWidget(switchNote(
        *island, QStringLiteral("On by default. The timer and word count sit at the top of the "
                                "screen, only while a session or sprint is active. Click it to "
                                "open the dashboard.")));
    QFormLayout* rows = form(*column);
    bind.picker<AppAppearance>(
        *rows, QStringLiteral("Appearance"), "appearance",
        [](const UserSettings& s) { return s.appearance; },
        [](UserSettings& s, AppAppearance v) { s.appearance = v; });
    return frame;
}

void SettingsView::setLaunchAtLogin(bool enabled) {
    if (state_.isNull()) {
        return;
    }
    // What is stored is what the desktop now has, so the switch never claims an autostart
    // entry that could not be written (or removed).
    const auto& provider = state_->permissionProvider();
    provider->setLaunchAtLogin(enabled);
    const bool registered =
        provider->status(PermissionKind::launchAtLogin).state == PermissionState::granted;
    change([registered](UserSettings& settings) { settings.launchAtLogin = registered; });
    if (registered != enabled) {
        state_->setAlertMessage(enabled
                                    ? PermissionRequirement::launchAtLogin.degradedExplanation
                                    : std::string("Launch at Login could not be switched off."));
    }
}

QWidget* SettingsView::buildWriterCard() {
    QVBoxLayout* column = nullptr;
    QWidget* frame =
        card(QStringLiteral("Writer card"), QStringLiteral("Earn more colors by writing"), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    palettes_ = new PaletteGrid;
    palettes_->setObjectName(QStringLiteral("cardPalette"));
    column->addWidget(palettes_);
    connect(palettes_, &PaletteGrid::paletteChosen, this, [this](CardPalette palette) {
        change([palette](UserSettings& settings) { settings.cardPalette = palette; });
    });
    QFormLayout* rows = form(*column);
    bind.picker<CardAnimation>(
        *rows, QStringLiteral("Card motion"), "cardAnimation",
        [](const UserSettings& s) { return s.effectiveCardAnimation(); },
        [](UserSettings& s, CardAnimation v) { s.cardAnimation = v; });
    lockedNote_ = note(QStringLiteral(
        "Locked colors unlock as you reach writing milestones, shown in Achievements."));
    lockedNote_->setObjectName(QStringLiteral("lockedNote"));
    column->addWidget(lockedNote_);
    return frame;
}

SettingsView::PaletteLocks SettingsView::paletteLocks(
    const std::vector<Achievement>& achievements) {
    std::set<std::string> reached;
    for (const Achievement& achievement : achievements) {
        if (achievement.isUnlocked) {
            reached.insert(achievement.id);
        }
    }
    const std::vector<CardPalette> open = unlockedCardPalettes(reached);
    PaletteLocks locks;
    locks.unlocked = {open.begin(), open.end()};
    for (const auto& entry : EnumTable<CardPalette>::entries) {
        if (!locks.unlocked.contains(entry.value)) {
            locks.hints[entry.value] = unlockHint(entry.value, achievements);
            locks.hasLocked = locks.hasLocked || !isStarter(entry.value);
        }
    }
    return locks;
}

void SettingsView::syncPalettes() {
    if (state_.isNull() || palettes_ == nullptr) {
        return;
    }
    PaletteLocks locks = paletteLocks(model_->data().achievements);
    palettes_->setState(state_->settings().effectiveCardPalette(), std::move(locks.unlocked),
                        std::move(locks.hints));
    lockedNote_->setVisible(locks.hasLocked);
}

QWidget* SettingsView::buildTracking() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Tracking"), QString(), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    QFormLayout* rows = form(*column);
    bind.picker<TrackingMode>(
        *rows, QStringLiteral("Tracking mode"), "trackingMode",
        [](const UserSettings& s) { return s.trackingMode; },
        [](UserSettings& s, TrackingMode v) { s.trackingMode = v; });
    bind.picker<InactivityTimeout>(
        *rows, QStringLiteral("Inactivity timeout"), "inactivityTimeout",
        [](const UserSettings& s) { return s.inactivityTimeout; },
        [](UserSettings& s, InactivityTimeout v) { s.inactivityTimeout = v; });
    bind.picker<SessionType>(
        *rows, QStringLiteral("Default session type"), "defaultSessionType",
        [](const UserSettings& s) { return s.defaultSessionType; },
        [](UserSettings& s, SessionType v) { s.defaultSessionType = v; });
    bind.toggle(
        *column, QStringLiteral("Automatically match documents to projects"),
        "automaticProjectMatching",
        [](const UserSettings& s) { return s.automaticProjectMatching; },
        [](UserSettings& s, bool on) { s.automaticProjectMatching = on; });
    recorder_ = new HotkeyRecorder(*state_, dependencies_.keysyms);
    recorder_->setObjectName(QStringLiteral("globalHotkey"));
    column->addWidget(recorder_);
    auto* status = new QWidget;
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    auto* statusLabel = new QLabel(QStringLiteral("Status"), status);
    statusLabel->setTextFormat(Qt::PlainText);
    statusRow->addWidget(statusLabel);
    statusRow->addStretch(1);
    statusRow->addWidget(new views::TrackingStatusLabel(state_->tracking(), status));
    column->addWidget(status);
    return frame;
}

QWidget* SettingsView::buildSessionRecording() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(
        QStringLiteral("Session recording"),
        QStringLiteral("Discard very short automatic sessions that produced no meaningful change."),
        column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    bind.stepper(
        *column, "minimumAutomaticSessionMinutes", 0, 120, 1,
        [](const UserSettings& s) { return s.effectiveMinimumAutomaticSessionMinutes(); },
        [](std::int64_t minutes) {
            return QStringLiteral("Keep automatic sessions of at least %1 %2")
                .arg(minutes)
                .arg(design::Format::noun(minutes, QStringLiteral("minute"),
                                          QStringLiteral("minutes")));
        },
        [](UserSettings& s, std::int64_t v) { s.minimumAutomaticSessionMinutes = v; });
    bind.stepper(
        *column, "automaticSessionNetToleranceWords", 0, 200, 1,
        [](const UserSettings& s) { return s.effectiveAutomaticSessionNetToleranceWords(); },
        [](std::int64_t words) {
            return QStringLiteral("…unless the net change is within ±%1 %2")
                .arg(words)
                .arg(design::Format::noun(words, QStringLiteral("word"), QStringLiteral("words")));
        },
        [](UserSettings& s, std::int64_t v) { s.automaticSessionNetToleranceWords = v; });
    column->addWidget(note(QStringLiteral(
        "A shorter automatic session is kept only when its word change is bigger than the "
        "tolerance; longer sessions are always kept.")));
    return frame;
}

QWidget* SettingsView::buildSchedule() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Writing schedule"),
                          QStringLiteral("Days off do not break your streak"), column);
    for (int position = 0; position < 7; ++position) {
        auto* day = new design::GlassToggle(QString());
        column->addWidget(day);
        connect(day, &design::GlassToggle::toggled, this, [this, day](bool on) {
            const std::int64_t weekday = day->property("weekday").toLongLong();
            change([weekday, on](UserSettings& settings) {
                for (WritingSchedule& entry : settings.writingSchedule) {
                    if (entry.weekday == weekday) {
                        entry.enabled = on;
                        return;
                    }
                }
                settings.writingSchedule.push_back(WritingSchedule{
                    .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
                    .weekday = weekday,
                    .enabled = on,
                });
            });
        });
        syncs_.push_back([this, day, position] {
            const UserSettings& settings = state_->settings();
            const int weekday =
                weekdayOrder(settings.weekStart)[static_cast<std::size_t>(position)];
            const QSignalBlocker blocker(day);
            day->setProperty("weekday", weekday);
            day->setObjectName(QStringLiteral("schedule-%1").arg(weekday));
            day->label().setText(QLocale().dayName(qtDayOf(weekday), QLocale::LongFormat));
            // The switch speaks its day, whichever day the week now puts in its place.
            day->glassSwitch().setAccessibleName(day->label().text());
            bool enabled = true;
            for (const WritingSchedule& entry : settings.writingSchedule) {
                if (entry.weekday == weekday) {
                    enabled = entry.enabled;
                    break;
                }
            }
            day->setChecked(enabled);
        });
    }
    return frame;
}

QWidget* SettingsView::buildStreaks() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Streaks"), QString(), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    QFormLayout* rows = form(*column);
    bind.picker<StreakThresholdKind>(
        *rows, QStringLiteral("Streak requirement"), "streakThresholdKind",
        [](const UserSettings& s) { return s.streakThresholdKind; },
        [](UserSettings& s, StreakThresholdKind v) { s.streakThresholdKind = v; });

    customWords_ = new QLineEdit;
    customWords_->setObjectName(QStringLiteral("streakCustomWords"));
    customWords_->setPlaceholderText(QStringLiteral("Custom words"));
    // No label beside it, and it always holds a number: a screen reader hears what it is.
    customWords_->setAccessibleName(customWords_->placeholderText());
    // No streak asks for fewer than 0 words: a negative count is refused, not read as 0.
    customWordsCount_ = design::WordCountField::attach(
        *customWords_,
        design::WordCountOptions{
            .emptyAllowed = false,
            .refusal = QStringLiteral("Enter whole words, 0 or more"),
            .reader = [](const QString& text) {
                const text::TypedCount count = design::WordCountField::readCount(text);
                return count.state == text::TypedNumberState::complete && count.value < 0
                           ? text::TypedNumberState::unreadable
                           : count.state;
            }});
    customWordsRow_ = customWordsCount_->withMessage(design::glassField(customWords_));
    customWordsRow_->setMaximumWidth(240);
    column->addWidget(customWordsRow_);
    const auto showStoredWords = [this] {
        const std::int64_t stored = state_->settings().streakCustomWords;
        shownCustomWords_ = stored;
        const QSignalBlocker blocker(customWords_);
        customWords_->setText(QLocale().toString(static_cast<qlonglong>(stored)));
    };
    connect(customWords_, &QLineEdit::editingFinished, this, [this, showStoredWords] {
        if (state_.isNull()) {
            return;
        }
        // Anything else stays as typed, the word under it saying why, until mended.
        if (!customWordsCount_->check()) {
            return;
        }
        const std::int64_t words = design::WordCountField::readCount(customWords_->text()).value;
        change([words](UserSettings& settings) { settings.streakCustomWords = words; });
        // Shown as stored, in the locale's digits.
        showStoredWords();
    });
    syncs_.push_back([this, showStoredWords] {
        const UserSettings& settings = state_->settings();
        if (shownCustomWords_ != settings.streakCustomWords) {
            showStoredWords();
        }
        customWordsRow_->setVisible(settings.streakThresholdKind == StreakThresholdKind::custom);
    });

    QFormLayout* weekRows = form(*column);
    bind.picker<WeekStart>(
        *weekRows, QStringLiteral("Week starts on"), "weekStart",
        [](const UserSettings& s) { return s.weekStart; },
        [](UserSettings& s, WeekStart v) { s.weekStart = v; });
    return frame;
}

QWidget* SettingsView::buildNotifications() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Notifications"), QString(), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    auto* enabled = new design::GlassToggle(QStringLiteral("Enable notifications"));
    enabled->setObjectName(QStringLiteral("notificationsEnabled"));
    column->addWidget(enabled);
    connect(enabled, &design::GlassToggle::toggled, this, [this](bool on) {
        change([on](UserSettings& settings) { settings.notificationsEnabled = on; });
        if (on && !state_.isNull()) {
            state_->permissionProvider()->request(PermissionKind::notifications);
            state_->refreshPermissions();
        }
    });
    std::vector<design::GlassToggle*> kinds{
        bind.toggle(
            *column, QStringLiteral("Goal reminders"), "notifyOnGoals",
            [](const UserSettings& s) { return s.notifyOnGoals; },
            [](UserSettings& s, bool on) { s.notifyOnGoals = on; }),
        bind.toggle(
            *column, QStringLiteral("Streak reminders"), "notifyOnStreaks",
            [](const UserSettings& s) { return s.notifyOnStreaks; },
            [](UserSettings& s, bool on) { s.notifyOnStreaks = on; }),
        bind.toggle(
            *column, QStringLiteral("Milestone completions"), "notifyOnMilestones",
            [](const UserSettings& s) { return s.notifyOnMilestones; },
            [](UserSettings& s, bool on) { s.notifyOnMilestones = on; }),
    };
    syncs_.push_back([this, enabled, kinds] {
        const bool on = state_->settings().notificationsEnabled;
        const QSignalBlocker blocker(enabled);
        enabled->setChecked(on);
        for (design::GlassToggle* kind : kinds) {
            kind->setEnabled(on);
        }
    });
    return frame;
}

QWidget* SettingsView::buildCommunity() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Community"),
                          QStringLiteral("Optional leaderboards and sharing"), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("communityDisplayName"));
    name->setPlaceholderText(QStringLiteral("Display name"));
    // No label beside it: a screen reader hears what it holds.
    name->setAccessibleName(name->placeholderText());
    column->addWidget(design::glassField(name));
    connect(name, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // Exactly as typed; an empty field means no name at all.
        std::optional<std::string> value;
        if (!typed.isEmpty()) {
            value = typed.toStdString();
        }
        change([&value](UserSettings& settings) { settings.communityDisplayName = value; });
    });
    syncs_.push_back([this, name] {
        const QString stored =
            QString::fromStdString(state_->settings().communityDisplayName.value_or(""));
        if (name->text() != stored) {
            const QSignalBlocker blocker(name);
            name->setText(stored);
        }
    });

    auto* publish = new design::GlassToggle(QStringLiteral("Publish my stats to leaderboards"));
    publish->setObjectName(QStringLiteral("publishStatsEnabled"));
    column->addWidget(publish);
    connect(publish, &design::GlassToggle::toggled, this, [this](bool on) {
        change([on](UserSettings& settings) { settings.publishStatsEnabled = on; });
        if (state_.isNull()) {
            return;
        }
        if (on) {
            state_->publishCommunityStats();
            return;
        }
        if (state_->settings().publishStatsEnabled) {
            // The save failed (its text is in the alert) and sharing stays on: so does the
            // own entry, or the boards would lose the writer until the figures next change.
            return;
        }
        try {
            state_->container().social()->removeSelf();
        } catch (const LexmoorError&) {
            // Sharing is off all the same; the entry goes at the next successful save.
        }
    });
    syncs_.push_back([this, publish] {
        const QSignalBlocker blocker(publish);
        publish->setChecked(state_->settings().publishStatsEnabled);
    });
    column->addWidget(switchNote(
        *publish,
        QStringLiteral("Only aggregate numbers are shared (words, active time, streaks, sessions, "
                       "writing days). Documents, project names, paths, and manuscript text are "
                       "never shared.")));
    design::GlassToggle* samples = bind.toggle(
        *column, QStringLiteral("Show sample leaderboard entries"), "showSampleCommunity",
        [](const UserSettings& s) { return s.showSampleCommunity; },
        [](UserSettings& s, bool on) { s.showSampleCommunity = on; });
    column->addWidget(switchNote(
        *samples, QStringLiteral("Placeholder entries so you can see the leaderboard layout. They "
                                 "disappear once a real community service is connected.")));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* reveal = design::brandButton(QStringLiteral("Reveal Community Data"), false);
    reveal->setObjectName(QStringLiteral("revealCommunityData"));
    auto* open = design::brandButton(QStringLiteral("Open Community"), false);
    open->setObjectName(QStringLiteral("openCommunity"));
    buttons->addWidget(reveal);
    buttons->addWidget(open);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(reveal, &QAbstractButton::clicked, this, &SettingsView::revealCommunityData);
    connect(open, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            state_->setSelectedSection(SidebarSection::community);
        }
    });
    return frame;
}

void SettingsView::revealCommunityData() {
    if (state_.isNull()) {
        return;
    }
    const std::filesystem::path file = state_->container().dataDirectory() / "community.json";
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error) {
        // Only a missing file is created: an existing one, readable or not, is left as it is.
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream(file, std::ios::binary) << "{}";
    }
    if (dependencies_.revealer) {
        dependencies_.revealer->reveal(file);
    }
}

QWidget* SettingsView::buildPosts() {
    QVBoxLayout* column = nullptr;
    QWidget* frame =
        card(QStringLiteral("Posts"),
             QStringLiteral("How much of a post to preview on profiles and Discover"), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    bind.stepper(
        *column, "postPreviewWordLimit", 20, 1000, 10,
        [](const UserSettings& s) { return s.effectivePostPreviewWordLimit(); },
        [](std::int64_t words) {
            return QStringLiteral("Preview length: %1 %2")
                .arg(words)
                .arg(design::Format::noun(words, QStringLiteral("word"), QStringLiteral("words")));
        },
        [](UserSettings& s, std::int64_t v) { s.postPreviewWordLimit = v; });
    column->addWidget(note(
        QStringLiteral("Post cards show this many words before truncating. The default is 200.")));
    return frame;
}

QWidget* SettingsView::buildPrivacy() {
    QVBoxLayout* column = nullptr;
    QWidget* frame = card(QStringLiteral("Privacy"),
                          QStringLiteral("See the Privacy tab for the full explanation"), column);
    Binder bind{this, syncs_, [this]() -> const UserSettings& { return state_->settings(); },
                [this](const auto& change) { this->change(change); }};
    design::GlassToggle* diagnostics = bind.toggle(
        *column, QStringLiteral("Enable optional diagnostics"), "diagnosticsEnabled",
        [](const UserSettings& s) { return s.diagnosticsEnabled; },
        [](UserSettings& s, bool on) { s.diagnosticsEnabled = on; });
    column->addWidget(switchNote(*diagnostics, QStringLiteral("Diagnostics never include document "
                                                              "names, paths, manuscript text, or "
                                                              "typed characters.")));
    auto* open = design::brandButton(QStringLiteral("Open Privacy && Permissions"), false);
    open->setObjectName(QStringLiteral("openPrivacy"));
    auto* row = new QHBoxLayout;
    row->addWidget(open);
    row->addStretch(1);
    column->addLayout(row);
    connect(open, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            state_->setSelectedSection(SidebarSection::privacy);
        }
    });
    return frame;
}

}  // namespace lexmoor::app::settings
