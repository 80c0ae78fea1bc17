#pragma once

#include "design/BrandBackground.h"
#include "shell/AppState.h"

namespace lexmoor::app::views {

// Before the first account state is known: the mark and a busy indicator, nothing else.
class SessionLoadingView final : public design::BrandBackground {
    Q_OBJECT

  public:
    explicit SessionLoadingView(QWidget* parent = nullptr);
};

// Signed out, or the account unreachable: the mark, the title, the tagline, the sign-in flow
// and the privacy note in a centred column at most 560 px wide. An account problem's message
// is not shown here.
class WelcomeView final : public design::BrandBackground {
    Q_OBJECT

  public:
    explicit WelcomeView(AppState& state, QWidget* parent = nullptr);
};

}  // namespace lexmoor::app::views
