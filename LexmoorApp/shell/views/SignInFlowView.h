#pragma once

#include <optional>

#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/AppState.h"

namespace lexmoor::app::design {
class UnopenedBrowserNote;
}  // namespace lexmoor::app::design

namespace lexmoor::app::views {

// Drives the sign-in by device authorization, drawn from the state alone: the sign-in button
// (with the last error above it), or while a code is presented the prompt, the code, Open
// Browser, Cancel and a busy indicator (with the error below). When the browser could not be
// started, the code is followed by a word saying so and the address to open, selectable, with
// a Copy button. The code is not a Tab stop: Open Browser, which takes the focus as the code
// shows, says it, and the word and the address after it once they show. Keeps only what it
// last drew, so a redraw to the same view leaves it be.
class SignInFlowView final : public QWidget {
    Q_OBJECT

  public:
    explicit SignInFlowView(AppState& state, QWidget* parent = nullptr);

    // A code as a screen reader should say it, one character at a time with a pause at each
    // group's end ("BCDF-GHJK" as "B C D F, G H J K"): read as written, it would be taken for
    // a word.
    static QString spokenCode(const QString& code);

    // What Return should do here: Sign in, or Open Browser while the code shows.
    QWidget* mainAction() const { return mainAction_; }

    // True while the code is drawn.
    bool showsCode() const { return showsCode_; }

    // As wide as its widest line unwrapped, so a host that centres the flow gives a message
    // the width to stand on one line when it fits, and wraps it only past the room there is.
    QSize sizeHint() const override;

  private:
    void redraw();
    // What a redraw would draw now, in one comparable value; none without a state.
    std::optional<QString> drawing() const;
    void addError();
    design::UnopenedBrowserNote* addUnopenedBrowserNote(const QString& address);

    QPointer<AppState> state_;
    QVBoxLayout* layout_;
    bool showsCode_ = false;  // what the last redraw drew
    QPointer<QWidget> mainAction_;
    // What the last redraw drew (none: nothing yet).
    std::optional<std::optional<QString>> drawn_;
};

}  // namespace lexmoor::app::views
