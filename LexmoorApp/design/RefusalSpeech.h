#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>

class QAbstractButton;

namespace lexmoor::app::design {

// How a screen reader hears a field refuse its text. The word under a refused field is also its
// accessible description, which a screen reader says with the field when the focus comes to it;
// but a description that changes while the writer is in the field is not heard (the bridge
// reports the change without its words), and Return in a field whose form holds its action
// meanwhile, or Tab away from it, would say nothing of why. So the word is said, in words, as a
// notice (speakNoticeInPlace):
// - once when it appears or changes while the writer is in the field, kPause after the last key
//   typed there (each key restarts the wait, one that keeps the word too), so that it is neither
//   said at each key nor cut off by the screen reader's echo of the keys still coming;
// - when the writer presses Return in the field while it refuses, whatever the form's action
//   then does (once, even when the form asks for it too); Return in another field of a form
//   whose action the refusal holds says it too (pressForReturn);
// - when the writer leaves the refused field by the keyboard or a click, after the screen reader
//   has said where the focus went.
// A word that goes before it was said is never said; once it is gone, the next refusal is said
// anew. Arriving in a refused field says nothing more: the description comes with the focus.
//
// Every field that refuses what is typed uses this: WordCountField (and so Stepper's
// refuseOtherText) calls setRefusal itself; a form with a refusal of its own calls
//   RefusalSpeech::attach(field).setRefusal(words)   // QString() once it accepts
// and, where its action is refused with the focus on the field, say(). A form whose Return
// presses its default button does so through pressForReturn.
class RefusalSpeech final : public QObject {
    Q_OBJECT

  public:
    // How long typing pauses before a new word is said.
    static constexpr std::chrono::milliseconds kPause{700};
    // How long after the focus left the field its word is said, the focus's report heard first.
    static constexpr std::chrono::milliseconds kAfterFocus{300};

    // The speech of `field`'s refusal, made on the first call. `field` is the control the writer
    // types in; the keys and focus are watched where they arrive for it (a spin box for its
    // editor, its focus proxy).
    static RefusalSpeech& attach(QWidget& field);
    static RefusalSpeech* of(const QWidget& field);

    // The field's refusal as it now stands; empty once the field takes its text.
    void setRefusal(const QString& words);
    const QString& refusal() const { return refusal_; }
    // Says the refusal now, if there is one: for a form that refuses to act while the focus is
    // on the field. A say on its way for the same key (Return, Tab) is then dropped.
    void say();

    // Return in `typedIn`, a field of `form`, meant for the form's default button `action`:
    // pressed when enabled. Where the form holds its action (the button disabled, or its action
    // refused to go, leaving the focus where it was and saying nothing) the writer hears why:
    // the word of the form's first refusing field in Tab order, the focus left where it is. A
    // refusing `typedIn` says its own word instead, as Return in it always does.
    static void pressForReturn(QWidget& form, QWidget& typedIn, QAbstractButton& action);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit RefusalSpeech(QWidget& field);

    // The refusing field of `form` that Tab reaches first (the form's widgets as the focus chain
    // orders them), shown and enabled; null when none refuses.
    static RefusalSpeech* firstRefusing(const QWidget& form);

    // The widget the focus and keys go to for the field.
    QWidget* holder() const;
    bool inField() const;
    // Says it once the events of this turn (the focus moving on, the form answering the key)
    // have been sent; on `leaving`, only if the writer has not come back meanwhile.
    void sayAfterThisTurn(bool leaving);
    void speak();

    QPointer<QWidget> field_;
    QString refusal_;
    // The words last said (or heard with the focus), until the refusal goes.
    QString said_;
    QTimer pause_;
    bool queued_ = false;
};

}  // namespace lexmoor::app::design
