#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/BrandedSheet.h"

class QTimer;
class QWidget;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {
class PostEditorView;
}

namespace lexmoor::app::views {

class SavingIndicator;

// What a quit goes through before the application ends (the quit guard). A post with typed
// text open asks "Discard the post and quit?" over the dashboard brought to the front; Keep
// Editing cancels the quit. Then every write on its way to the service (a profile save, a post
// being published, a link edit, a username, an invitation...) is waited for, up to `saveWait`,
// with "Saving..." shown over the window in front (a sheet over the dashboard, the dashboard),
// following it as windows come and go, or in a small window of its own while none is shown.
// What did not reach the service by then, or failed while waiting, is said in a sheet over the
// dashboard (Quit, or Don't Quit to keep Quorvane open); a write that arrives while it is asked
// leaves the question, and once none is left the quit goes on. Without a writer to ask (the
// session or a signal ends the application) nothing is asked: the writes are still waited for,
// and what was dropped (typed posts, writes) is written to the log by kind and count only.
class QuitChecks final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kSaveWait{5000};

    // `window` names the window a question opens over at the moment it opens.
    QuitChecks(AppState& state, std::function<QWidget*()> window,
               std::chrono::milliseconds saveWait = kSaveWait, QObject* parent = nullptr);
    ~QuitChecks() override;

    // Runs the checks; `proceed` is called once they let the application end, never when the
    // writer keeps it open. A quit asked for while one is being checked joins it.
    void check(bool mayAsk, std::function<void()> proceed);
    // As check(), waiting here until the checks end: for the session manager, which wants its
    // answer before its call returns. True when the session may end.
    bool checkNow(bool mayAsk);

    bool isChecking() const { return stage_ != Stage::idle; }
    // The sheet that says a write was not finished, while it is open.
    design::BrandedSheet* unsavedNotice() const { return notice_; }
    // The "Saving..." shown while the quit waits for writes, while it is shown.
    QWidget* savingIndicator() const;

  Q_SIGNALS:
    // The checks ended: the application may end (`proceed` was called), or it stays.
    void ended(bool mayQuit);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class Stage { idle, posts, saves, notice };

    void askAboutPosts();
    // The typed posts a quit nobody is asked about drops: counted in the log, never named.
    void logTypedPosts();
    void waitForSaves();
    void noteWritesSeen();
    // Shows "Saving..." over the window in front, moving it there when another came forward.
    void showSaving();
    void hideSaving();
    // Takes a new alert about a write seen into the question, where it is said once; true when
    // there was one.
    bool takeAlert();
    // Ends the checks, or says first what the saves left unsaved.
    void afterSaves(bool stillOnItsWay);
    // A write ended or began while the question is open: the question says what is left now,
    // and goes, letting the quit go on, when nothing is.
    void updateNotice();
    void end(bool mayQuit);

    QPointer<AppState> state_;
    std::function<QWidget*()> window_;
    std::chrono::milliseconds saveWait_;
    Stage stage_ = Stage::idle;
    bool mayAsk_ = false;
    // Answers of an earlier round of checks are void.
    std::uint64_t generation_ = 0;
    std::vector<std::function<void()>> proceed_;
    // Editors whose post the writer chose to discard; they close on a later turn.
    QSet<screens::PostEditorView*> discarded_;
    QTimer* saveTimer_;
    // The writes on their way, watched while the quit waits and while the question is open.
    QMetaObject::Connection saveWatch_;
    // The window in front, followed while "Saving..." is shown.
    QMetaObject::Connection frontWatch_;
    QMetaObject::Connection failureWatch_;
    std::optional<std::string> alertBefore_;
    // The kinds of the writes on their way during these checks: only with one is a new alert
    // about them; profile saves alone keep the profile's own words.
    QSet<int> kindsSeen_;
    // Writes that failed during these checks: their kind and the service's words.
    std::vector<std::pair<int, std::string>> failures_;
    // The window's alert about a write, taken into the question.
    std::optional<std::string> said_;
    QPointer<design::BrandedSheet> notice_;
    QPointer<SavingIndicator> indicator_;
};

}  // namespace lexmoor::app::views
