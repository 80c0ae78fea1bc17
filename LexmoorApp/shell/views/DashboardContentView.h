#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/AppState.h"
#include "shell/views/ScreenRegistry.h"

namespace lexmoor::app::views {

// The dashboard window's content, chosen by the account: loading until the first account
// state is handled, then the signed-in content while signed in, else the welcome screen
// (signed out, or the account in error). The signed-in content is the main window over the
// given screens. Switches in place as the state publishes.
class DashboardContentView final : public QWidget {
    Q_OBJECT

  public:
    enum class Content { loading, signedIn, welcome };

    static Content contentFor(bool accountLoaded, const AccountState& account);

    explicit DashboardContentView(AppState& state, QWidget* parent = nullptr);
    DashboardContentView(AppState& state, ScreenRegistry screens, QWidget* parent = nullptr);

    Content content() const { return content_; }
    QWidget* current() const { return current_; }

  private:
    void follow();
    void show(Content content);

    QPointer<AppState> state_;
    ScreenRegistry screens_;
    QVBoxLayout* layout_;
    Content content_ = Content::loading;
    QPointer<QWidget> current_;
};

}  // namespace lexmoor::app::views
