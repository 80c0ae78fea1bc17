#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "model/WritingApplication.h"
#include "shell/AppState.h"

class QLabel;
class QVBoxLayout;

namespace lexmoor::app::settings {

// Beneath "How to install": shown while the browser could not be started for the add-on's
// set-up page (AppState::googleDocsSetupOpenFailed), the page's address to open by hand, with
// "Copy"; hidden again once a press opens the browser. Named "googleDocsSetupNote", its
// address "googleDocsSetupAddress".
QWidget* googleDocsSetupNote(AppState& state, QWidget* parent = nullptr);

// Pairing Google Docs while no connected Google Docs row is recorded: "How to install", then
// "Connect Google Docs", or the code the service gave with "Copy" and "New code". Shows the
// state's code as it is published; every press asks for a code of its own and the answer
// that comes last is shown.
class GoogleDocsConnectRow final : public QWidget {
    Q_OBJECT

  public:
    explicit GoogleDocsConnectRow(AppState& state, QWidget* parent = nullptr);

  private:
    void showCode();

    QPointer<AppState> state_;
    QWidget* connectPart_;
    QWidget* codePart_;
    QLabel* code_;
    QWidget* copyCode_ = nullptr;
};

// The recorded Google Docs application: its switch, "How to install", "Disconnect" (which
// asks first), and one line per document the add-on reported.
class GoogleDocsApplicationRow final : public QWidget {
    Q_OBJECT

  public:
    GoogleDocsApplicationRow(AppState& state, const WritingApplication& application,
                             QWidget* parent = nullptr);

    // "Disconnect Google Docs?": Disconnect asks the service, Cancel does nothing.
    void confirmDisconnect();

  private:
    void showDocuments();

    QPointer<AppState> state_;
    QVBoxLayout* documents_;
};

}  // namespace lexmoor::app::settings
