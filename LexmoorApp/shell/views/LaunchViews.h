#pragma once

#include <QPointer>
#include <QVBoxLayout>

#include "design/BrandBackground.h"
#include "shell/AppState.h"

namespace lexmoor::app::views {

// Before the first account state is known: the mark and a busy indicator; and, while the
// saved sign-in waits on the keyring's unlock prompt, a line that says so, lest the writer
// take the screen for a hang.
class SessionLoadingView final : public design::BrandBackground {
    Q_OBJECT

  public:
    explicit SessionLoadingView(AppState& state, QWidget* parent = nullptr);

  private:
    void follow();

    QPointer<AppState> state_;
    QVBoxLayout* notePlace_ = nullptr;
};

class SignInFlowView;

// Signed out, or the account unreachable: the mark, the title, the tagline, the sign-in flow
// and the privacy note in a centred column at most 560 px wide. An account problem's message
// is not shown here. It starts with the focus on its main action (Sign in), so Return signs
// in; a screen reader hears it as a panel named by its title, or "Signed out" when it takes
// the place of the signed-in window, and reads its texts before that action.
class WelcomeView final : public design::BrandBackground {
    Q_OBJECT

  public:
    explicit WelcomeView(AppState& state, QWidget* parent = nullptr, bool afterSignOut = false);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    SignInFlowView* flow_ = nullptr;
};

}  // namespace lexmoor::app::views
