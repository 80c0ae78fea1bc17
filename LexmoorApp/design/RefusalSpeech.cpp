#include "design/RefusalSpeech.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>
#include <cstdint>

#include "design/BrandedSheet.h"

namespace lexmoor::app::design {

namespace {

// Words said so far, by every field (main thread only): whether a form's action said one itself.
std::uint64_t wordsSaid = 0;

}  // namespace

RefusalSpeech& RefusalSpeech::attach(QWidget& field) {
    if (RefusalSpeech* existing = of(field)) {
        return *existing;
    }
    return *new RefusalSpeech(field);
}

RefusalSpeech* RefusalSpeech::of(const QWidget& field) {
    return field.findChild<RefusalSpeech*>(QString(), Qt::FindDirectChildrenOnly);
}

RefusalSpeech::RefusalSpeech(QWidget& field) : QObject(&field), field_(&field) {
    pause_.setSingleShot(true);
    pause_.setInterval(kPause);
    connect(&pause_, &QTimer::timeout, this, [this] {
        // Said while the writer is still there: once gone, leaving it has said it.
        if (inField() && refusal_ != said_) {
            speak();
        }
    });
    holder()->installEventFilter(this);
}

QWidget* RefusalSpeech::holder() const {
    // A spin box's editor hands the focus, and with it the keys, to the box.
    QWidget* proxy = field_.isNull() ? nullptr : field_->focusProxy();
    return proxy != nullptr ? proxy : field_.data();
}

bool RefusalSpeech::inField() const {
    return !field_.isNull() && field_->hasFocus();
}

void RefusalSpeech::setRefusal(const QString& words) {
    if (words == refusal_) {
        return;
    }
    refusal_ = words;
    if (words.isEmpty()) {
        // Gone before the pause: never said late. The next refusal is new again.
        pause_.stop();
        said_.clear();
        return;
    }
    // Typing on restarts the wait; away from the field (the form checked it, or leaving it
    // brought the word), arriving or leaving says it.
    if (inField()) {
        pause_.start();
    }
}

void RefusalSpeech::say() {
    // Said now in place of one on its way for the same key.
    queued_ = false;
    if (refusal_.isEmpty() || field_.isNull()) {
        return;
    }
    speak();
}

RefusalSpeech* RefusalSpeech::firstRefusing(const QWidget& form) {
    QWidget* window = form.window();
    for (QWidget* widget = window->nextInFocusChain(); widget != nullptr && widget != window;
         widget = widget->nextInFocusChain()) {
        // A disabled field's word is moot: it holds nothing the writer can mend there.
        if (!form.isAncestorOf(widget) || !widget->isVisibleTo(&form) || !widget->isEnabled()) {
            continue;
        }
        if (RefusalSpeech* speech = of(*widget); speech != nullptr && !speech->refusal_.isEmpty()) {
            return speech;
        }
    }
    return nullptr;
}

void RefusalSpeech::pressForReturn(QWidget& form, QWidget& typedIn, QAbstractButton& action) {
    if (action.isEnabled()) {
        const QPointer<QWidget> formLeft(&form);
        const QPointer<QWidget> typedLeft(&typedIn);
        const std::uint64_t saidBefore = wordsSaid;
        action.click();
        // Acted (the form went), or answered the key itself: a word said, or the focus sent to
        // the field to mend, whose description comes with it.
        if (formLeft.isNull() || typedLeft.isNull() || !form.isVisible() || !typedIn.hasFocus() ||
            wordsSaid != saidBefore) {
            return;
        }
    }
    for (const RefusalSpeech* speech : form.findChildren<RefusalSpeech*>()) {
        // Said by the field's own watch on the key, once the form has answered it.
        if (speech->holder() == &typedIn && !speech->refusal_.isEmpty()) {
            return;
        }
    }
    if (RefusalSpeech* first = firstRefusing(form)) {
        first->say();
    }
}

void RefusalSpeech::sayAfterThisTurn(bool leaving) {
    if (queued_) {
        return;
    }
    queued_ = true;
    const auto sayNow = [this, leaving] {
        if (!queued_) {
            return;
        }
        queued_ = false;
        // Back in the field already: its description comes with the focus.
        if (leaving && inField()) {
            return;
        }
        if (!refusal_.isEmpty() && !field_.isNull()) {
            speak();
        }
    };
    if (leaving) {
        // A control reached may report its focus a few turns later (a list, on its current
        // row): heard before, the word would be cut off by that report.
        QTimer::singleShot(kAfterFocus, this, sayNow);
    } else {
        QMetaObject::invokeMethod(this, sayNow, Qt::QueuedConnection);
    }
}

void RefusalSpeech::speak() {
    pause_.stop();
    said_ = refusal_;
    ++wordsSaid;
    speakNoticeInPlace(*field_, refusal_);
}

bool RefusalSpeech::eventFilter(QObject* watched, QEvent* event) {
    if (watched != holder()) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            // A word waiting for typing to pause waits on: said among the keys still coming, the
            // screen reader's echo of the next would cut it off.
            if (pause_.isActive()) {
                pause_.start();
            }
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
            if (enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                // After the form has answered the key: a refusal it brings is said too, and
                // a form that acts on it says nothing more.
                sayAfterThisTurn(false);
            }
            break;
        }
        case QEvent::FocusIn:
            // The screen reader says the description with the field.
            pause_.stop();
            said_ = refusal_;
            break;
        case QEvent::FocusOut: {
            pause_.stop();
            const Qt::FocusReason reason = static_cast<const QFocusEvent&>(*event).reason();
            // The writer moved on (another window or a menu taking the keys is no leaving;
            // nor is the form putting the focus on another refused field, which says its own).
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) {
                // After the report of where the focus went, which a screen reader says first.
                sayAfterThisTurn(true);
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lexmoor::app::design
