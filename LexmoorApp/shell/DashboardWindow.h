#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include "shell/AppState.h"
#include "shell/DashboardHost.h"

namespace lexmoor::app {

// The dashboard window "dashboard": the content rule (loading, welcome or signed-in content)
// in a main window that also carries the menu bar. Closing it only hides it; the state hears
// of it through dashboardDidClose.
class DashboardWindow final : public QMainWindow {
    Q_OBJECT

  public:
    // The content's size: the window adds its menu bar around it.
    static constexpr QSize kContentSize{1160, 760};
    static constexpr QSize kMinimumContentSize{960, 640};

    explicit DashboardWindow(AppState& state, QWidget* parent = nullptr);

    // With no tray to bring it back from, the window says how to reopen it.
    void setTrayMissing(bool missing);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QPointer<AppState> state_;
};

// The state's way to the dashboard window: made on first open, then shown again and again.
class DashboardWindowHost final : public DashboardHost {
  public:
    DashboardWindowHost() = default;
    ~DashboardWindowHost() override { delete window_.data(); }
    DashboardWindowHost(const DashboardWindowHost&) = delete;
    DashboardWindowHost& operator=(const DashboardWindowHost&) = delete;

    // The state is made after its environment, so it is given here once it exists.
    void setState(AppState* state) { state_ = state; }
    DashboardWindow* window() const { return window_.data(); }
    // Kept for a window made later.
    void setTrayMissing(bool missing);

    void open() override;
    void close() override;
    void raise() override;

  private:
    QPointer<AppState> state_;
    QPointer<DashboardWindow> window_;
    bool trayMissing_ = false;
};

}  // namespace lexmoor::app
