#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "shell/AppState.h"

namespace lexmoor::app::views {

// The dashboard's three alerts, each up while its field of the state is set: the general
// message (a branded sheet with the brand mark and OK), the blocked word-count automation and
// the update offer. One at a time, in that
// order; the next opens when one closes, so none is lost. Window-modal, opened with open(),
// never a nested event loop.
class WindowAlerts final : public QObject {
    Q_OBJECT

  public:
    enum class Kind { general, automation, update };

    static constexpr const char* kAutomationTitle = "Permission needed for Word & Pages";
    static constexpr const char* kAutomationMessage =
        "The system refused Quorvane access to Word and Pages word counts. Allow Quorvane to "
        "control Microsoft Word (and Pages), then try again.";

    // `parentForAlert` names the window an alert opens over at the moment it opens.
    WindowAlerts(AppState& state, std::function<QWidget*()> parentForAlert,
                 QObject* parent = nullptr);
    ~WindowAlerts() override;

    // The alert up: a QMessageBox for the automation and update alerts, the app's own sheet
    // for the general one.
    QDialog* shown() const { return box_; }
    // What the alert says.
    static QString text(const QDialog& alert);
    std::optional<Kind> shownKind() const {
        return box_.isNull() ? std::nullopt : std::optional<Kind>(kind_);
    }

    // "Quorvane 1.2 is available." and, with notes, a blank line and the notes.
    static QString updateMessage(const UpdateInfo& update);

    // The palette alerts open with, an empty one for the application's; those up take it at
    // once.
    void setPalette(const QPalette& palette);

    // The alert up over `closing`, a window about to go, opens again over the window that
    // `parentForAlert` names now, still unanswered.
    void reopenAwayFrom(const QWidget* closing);

  private:
    bool pending(Kind kind) const;
    void changed(Kind kind);
    void showNext();
    QDialog* open(Kind kind, QWidget* parent);
    void finished(Kind kind, QDialog* alert);
    // Closes the shown alert without its closing action: its field fell elsewhere.
    void withdraw();

    QPointer<AppState> state_;
    std::function<QWidget*()> parentForAlert_;
    QPointer<QDialog> box_;
    Kind kind_ = Kind::general;
    QPushButton* download_ = nullptr;
    QPushButton* openSettings_ = nullptr;
    std::optional<QPalette> palette_;
    // While a closing action runs, the field changes it causes open nothing yet.
    bool closing_ = false;
};

}  // namespace lexmoor::app::views
