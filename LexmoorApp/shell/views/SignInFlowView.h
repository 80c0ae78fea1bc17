#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/AppState.h"

namespace lexmoor::app::views {

// Drives the sign-in by device authorization, drawn from the state alone: the sign-in button
// (with the last error above it), or while a code is presented the prompt, the code, Open
// Browser, Cancel and a busy indicator (with the error below). Keeps nothing of its own.
class SignInFlowView final : public QWidget {
    Q_OBJECT

  public:
    explicit SignInFlowView(AppState& state, QWidget* parent = nullptr);

    // True while the code is drawn.
    bool showsCode() const { return showsCode_; }

  private:
    void redraw();
    void addError();

    QPointer<AppState> state_;
    QVBoxLayout* layout_;
    bool showsCode_ = false;  // what the last redraw drew
};

}  // namespace lexmoor::app::views
