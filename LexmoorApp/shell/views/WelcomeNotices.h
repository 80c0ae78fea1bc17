#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/AppState.h"

namespace lexmoor::app::views {

// What a signed-out writer must know before signing in: why a saved sign-in was not restored
// (the keyring stayed locked), and that what is tracked now is not kept (the local database
// did not open). Empty, and taking no room, when there is nothing to tell.
class WelcomeNotices final : public QWidget {
    Q_OBJECT

  public:
    explicit WelcomeNotices(AppState& state, QWidget* parent = nullptr);

  private:
    void redraw();

    QPointer<AppState> state_;
    QVBoxLayout* layout_;
};

}  // namespace lexmoor::app::views
