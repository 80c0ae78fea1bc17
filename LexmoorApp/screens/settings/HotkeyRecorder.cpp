#include "screens/settings/HotkeyRecorder.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include "design/BrandButton.h"
#include "design/Glass.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/HotkeyConfiguration.h"
#include "screens/settings/linux/KeysymText.h"

namespace lexmoor::app::settings {

namespace {

constexpr std::uint32_t kEscapeKeysym = 0xff1b;
// Grabbed keys are 16-bit keysyms (Latin-1 and function keys); the stored key code is too.
constexpr std::uint32_t kLargestKeysym = 0xffff;

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

HotkeyRecorder::HotkeyRecorder(AppState& state, std::shared_ptr<KeysymSource> keysyms,
                               QWidget* parent)
    : QWidget(parent), state_(&state), keysyms_(std::move(keysyms)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* label = new QLabel(QStringLiteral("Start/stop session hotkey"), this);
    label->setTextFormat(Qt::PlainText);
    design::applyTextStyle(*label, design::TextStyle::body, design::TextTone::primary);
    row->addWidget(label);
    row->addStretch(1);

    textSurface_ = new design::GlassSurface(6, std::nullopt, this);
    auto* inner = new QHBoxLayout(textSurface_);
    inner->setContentsMargins(10, 4, 10, 4);
    text_ = new QLabel(textSurface_);
    text_->setTextFormat(Qt::PlainText);
    text_->setObjectName(QStringLiteral("hotkeyText"));
    inner->addWidget(text_);
    row->addWidget(textSurface_);

    record_ = design::brandButton(QStringLiteral("Record"), false, this);
    clear_ = design::brandButton(QStringLiteral("Clear"), false, this);
    row->addWidget(record_);
    row->addWidget(clear_);
    // "Record" and "Clear" alone do not say what they act on: a screen reader reads the row's
    // label after them.
    record_->setAccessibleDescription(label->text());
    clear_->setAccessibleDescription(label->text());

    connect(record_, &QAbstractButton::clicked, this, [this] {
        if (recording_) {
            cancelRecording();
        } else {
            beginRecording();
        }
    });
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            state_->changeSettings([](UserSettings& settings) { settings.globalHotkey.reset(); });
        }
    });
    connect(&state, &AppState::settingsChanged, this, &HotkeyRecorder::sync);
    sync();
}

HotkeyRecorder::~HotkeyRecorder() {
    cancelRecording();
}

std::uint32_t HotkeyRecorder::carbonModifiers(Qt::KeyboardModifiers modifiers) {
    std::uint32_t bits = 0;
    if (modifiers & Qt::MetaModifier) {
        bits |= HotkeyConfiguration::modifierCommand;
    }
    if (modifiers & Qt::ShiftModifier) {
        bits |= HotkeyConfiguration::modifierShift;
    }
    if (modifiers & Qt::AltModifier) {
        bits |= HotkeyConfiguration::modifierOption;
    }
    if (modifiers & Qt::ControlModifier) {
        bits |= HotkeyConfiguration::modifierControl;
    }
    return bits;
}

void HotkeyRecorder::beginRecording() {
    if (recording_) {
        return;
    }
    recording_ = true;
    qApp->installEventFilter(this);
    if (!state_.isNull()) {
        state_->setGlobalHotkeySuspended(true);
    }
    sync();
}

void HotkeyRecorder::cancelRecording() {
    if (!recording_) {
        return;
    }
    recording_ = false;
    qApp->removeEventFilter(this);
    if (!state_.isNull()) {
        state_->setGlobalHotkeySuspended(false);
    }
    sync();
}

void HotkeyRecorder::hideEvent(QHideEvent* event) {
    // Leaving the page must give the keyboard back to the rest of the application.
    cancelRecording();
    QWidget::hideEvent(event);
}

bool HotkeyRecorder::eventFilter(QObject* watched, QEvent* event) {
    if (!recording_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Accepted, the press goes on as a key event instead of firing a shortcut.
            event->accept();
            return true;
        case QEvent::KeyPress:
            handleKeyPress(static_cast<const QKeyEvent&>(*event));
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void HotkeyRecorder::handleKeyPress(const QKeyEvent& event) {
    if (isModifierKey(event.key())) {
        return;
    }
    const std::uint32_t keysym = keysyms_->levelZeroKeysym(event.nativeScanCode());
    if (keysym == kEscapeKeysym || event.key() == Qt::Key_Escape) {
        cancelRecording();
        return;
    }
    const std::uint32_t modifiers = carbonModifiers(event.modifiers());
    if (modifiers == 0 || keysym == 0 || keysym > kLargestKeysym) {
        return;
    }
    if (!state_.isNull()) {
        HotkeyConfiguration configuration{
            .keyCode = static_cast<std::uint16_t>(keysym),
            .carbonModifiers = modifiers,
            .display = hotkeyDisplayText(keysym, modifiers).toStdString(),
            .enabled = true,
        };
        state_->changeSettings(
            [&](UserSettings& settings) { settings.globalHotkey = configuration; });
    }
    cancelRecording();
}

void HotkeyRecorder::sync() {
    if (state_.isNull()) {
        return;
    }
    const auto& stored = state_->settings().globalHotkey;
    QString text;
    if (stored) {
        text = QString::fromStdString(stored->display);
    } else {
        text = recording_ ? QStringLiteral("Press keys…") : QStringLiteral("None");
    }
    text_->setText(text);
    text_->setFont(design::monospacedFont(design::pixelSize(design::TextStyle::body)));
    if (recording_) {
        design::applyTextStyle(*text_, design::TextStyle::body, design::Theme::accent());
    } else {
        // The recording colour goes with the rest of its palette, so the tone follows the scheme.
        text_->setPalette(QPalette());
        design::applyTextStyle(*text_, design::TextStyle::body, design::TextTone::secondary);
    }
    text_->setFont(design::monospacedFont(design::pixelSize(design::TextStyle::body)));
    record_->setText(recording_ ? QStringLiteral("Cancel") : QStringLiteral("Record"));
    clear_->setEnabled(stored.has_value());
}

}  // namespace lexmoor::app::settings
