#include "shell/views/QuitChecks.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <charconv>
#include <iterator>
#include <map>
#include <utility>

#include "design/AccessibleFactory.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ConfirmationSheet.h"
#include "design/PlainText.h"
#include "model/Log.h"
#include "screens/profiles/PostEditorView.h"
#include "shell/AppState.h"
#include "shell/views/SavingIndicator.h"

namespace lexmoor::app::views {

namespace {

using Write = AppState::OutgoingWrite;

// "3": a count in words the locale cannot change.
std::string counted(std::size_t count) {
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), count);
    return std::string(digits, written.ptr);
}

// How the quit speaks of a write of each kind: on its way (`count` of them), failed (before the
// service's words), and in the log. A kind the writer has only one of (their profile, their
// username, their card image) is said alike for one write or several: the last one counts.
struct WriteWords {
    std::string onItsWay;
    const char* failed;
    const char* logged;
};

WriteWords wordsFor(Write kind, std::size_t count = 1) {
    const bool one = count <= 1;
    const std::string many = counted(count);
    switch (kind) {
        case Write::profileSave:
            return {"Your profile changes are still on their way to the service.",
                    "Your profile changes were not saved: ", "profile save"};
        case Write::post:
            return {one ? "Your post is still being published."
                        : "Your " + many + " posts are still being published.",
                    "Your post was not published: ", "post"};
        case Write::linkEdit:
            return {"Your link changes are still on their way to the service.",
                    "Your link changes were not saved: ", "link edit"};
        case Write::usernameChange:
            return {"Your new username is still on its way to the service.",
                    "Your new username was not saved: ", "username change"};
        case Write::invitation:
            return {one ? "Your invitation is still on its way."
                        : "Your " + many + " invitations are still on their way.",
                    "Your invitation was not sent: ", "invitation"};
        case Write::comment:
            return {one ? "Your comment is still on its way."
                        : "Your " + many + " comments are still on their way.",
                    "Your comment was not posted: ", "comment"};
        case Write::deletion:
            return {one ? "Something you deleted is still on its way to the service."
                        : many + " things you deleted are still on their way to the service.",
                    "What you deleted is still there: ", "deletion"};
        case Write::imageUpload:
            return {"Your card image is still uploading.",
                    "Your card image was not uploaded: ", "image upload"};
        case Write::other:
            break;
    }
    // Said alone as often as after the others: "other" would ask "other than what?".
    return {"Some of your changes are still on their way to the service.",
            "A change was not saved: ", "other write"};
}

// "2 posts, 1 invitation": counts by kind, in the order of the kinds.
std::string countedKinds(const std::vector<Write>& kinds) {
    std::map<Write, std::size_t> counts;
    for (const Write kind : kinds) {
        ++counts[kind];
    }
    std::string said;
    for (const auto& [kind, count] : counts) {
        if (!said.empty()) {
            said += ", ";
        }
        said += counted(count) + " " + wordsFor(kind).logged + (count == 1 ? "" : "s");
    }
    return said;
}

// What a quit would leave undone, one line each: the window's alert, the failures it does not
// already say, then what is still on its way, a line for each kind.
struct Unsent {
    std::vector<std::string> lines;
    std::vector<Write> failed;
    std::vector<Write> left;
    // How many writes the lines speak of, for the words that count them.
    std::size_t writes = 0;
};

Unsent unsentOf(const std::optional<std::string>& said,
                const std::vector<std::pair<int, std::string>>& failures,
                const std::vector<Write>& onTheirWay) {
    // An alert that is only a failure's bare words gives way to the line that says what failed;
    // one that says more (the profile's) stands for it.
    Unsent unsent;
    bool saidAlone = said.has_value();
    for (const auto& [kind, failure] : failures) {
        unsent.failed.push_back(static_cast<Write>(kind));
        if (said && *said != failure && said->find(failure) != std::string::npos) {
            continue;
        }
        saidAlone = saidAlone && *said != failure;
        unsent.lines.push_back(wordsFor(static_cast<Write>(kind)).failed + failure);
    }
    if (saidAlone) {
        unsent.lines.insert(unsent.lines.begin(), *said);
    }
    unsent.left = onTheirWay;
    std::map<Write, std::size_t> kinds;
    for (const Write kind : onTheirWay) {
        ++kinds[kind];
    }
    for (const auto& [kind, count] : kinds) {
        unsent.lines.push_back(wordsFor(kind, count).onItsWay);
    }
    unsent.writes = unsent.failed.size() + unsent.left.size();
    if (unsent.writes == 0 && !unsent.lines.empty()) {
        unsent.writes = 1;  // the alert alone, about one write
    }
    return unsent;
}

// The question that says what a quit would leave undone. Its words count the writes: one is
// "a change" and "it", several are "changes" and "them". The profile's changes are many words
// of one write, and always "them".
design::ConfirmationWords noticeWords(const Unsent& unsent, bool profileOnly) {
    const bool stillOnItsWay = !unsent.left.empty();
    const bool one = unsent.writes == 1;
    QString subject;
    for (const std::string& line : unsent.lines) {
        if (!subject.isEmpty()) {
            subject += QLatin1Char('\n');
        }
        subject += QString::fromStdString(line);
    }
    QString message;
    if (profileOnly) {
        message = stillOnItsWay ? QStringLiteral("If you quit now, they may not be saved.")
                                : QStringLiteral("Quorvane will quit without them.");
    } else if (stillOnItsWay) {
        message = QStringLiteral("If you quit now, what is still on its way may be lost.");
    } else {
        message = one ? QStringLiteral("Quorvane will quit without trying it again.")
                      : QStringLiteral("Quorvane will quit without trying them again.");
    }
    QString question;
    if (profileOnly) {
        question = QStringLiteral("Quit with unsaved profile changes?");
    } else {
        question = one ? QStringLiteral("Quit with a change not yet sent?")
                       : QStringLiteral("Quit with changes not yet sent?");
    }
    return {.question = question,
            .subject = subject,
            .message = message,
            .action = stillOnItsWay ? QStringLiteral("Quit Anyway") : QStringLiteral("Quit")};
}

}  // namespace

QuitChecks::QuitChecks(AppState& state, std::function<QWidget*()> window,
                       std::chrono::milliseconds saveWait, QObject* parent)
    : QObject(parent),
      state_(&state),
      window_(std::move(window)),
      saveWait_(saveWait),
      saveTimer_(new QTimer(this)) {
    saveTimer_->setSingleShot(true);
    connect(saveTimer_, &QTimer::timeout, this, [this] {
        disconnect(saveWatch_);
        afterSaves(true);
    });
}

QuitChecks::~QuitChecks() {
    disconnect(saveWatch_);
    disconnect(failureWatch_);
    disconnect(frontWatch_);
    hideSaving();
    if (!notice_.isNull()) {
        notice_->disconnect(this);
        delete notice_.data();
    }
}

void QuitChecks::check(bool mayAsk, std::function<void()> proceed) {
    if (proceed) {
        proceed_.push_back(std::move(proceed));
    }
    if (stage_ != Stage::idle) {
        if (mayAsk || !mayAsk_) {
            return;  // joins the checks under way
        }
        // The session or a signal ends the application while the writer is being asked: the
        // question cannot be waited for; what is on its way still is.
        mayAsk_ = false;
        if (stage_ == Stage::posts) {
            ++generation_;
            logTypedPosts();
            waitForSaves();
        } else if (stage_ == Stage::notice) {
            if (!notice_.isNull()) {
                notice_->disconnect(this);
                notice_->close();
            }
            if (!state_.isNull() && state_->hasWritesOnTheirWay()) {
                Log::app().error(
                    "quitting without an answer before these writes reached the "
                    "service: " +
                    countedKinds(state_->writesOnTheirWay()));
            }
            end(true);
        }
        return;
    }
    mayAsk_ = mayAsk;
    alertBefore_ = state_.isNull() ? std::nullopt : state_->alertMessage();
    kindsSeen_.clear();
    failures_.clear();
    noteWritesSeen();
    if (!state_.isNull()) {
        failureWatch_ =
            connect(state_.data(), &AppState::writeFailed, this,
                    [this](AppState::OutgoingWrite kind, const QString& failure) {
                        kindsSeen_.insert(static_cast<int>(kind));
                        failures_.emplace_back(static_cast<int>(kind), failure.toStdString());
                    });
    }
    ++generation_;
    if (mayAsk) {
        askAboutPosts();
    } else {
        logTypedPosts();
        waitForSaves();
    }
}

bool QuitChecks::checkNow(bool mayAsk) {
    std::optional<bool> answer;
    QEventLoop loop;
    const QMetaObject::Connection watch =
        connect(this, &QuitChecks::ended, &loop, [&](bool mayQuit) {
            answer = mayQuit;
            loop.quit();
        });
    check(mayAsk, {});
    if (!answer) {
        loop.exec();
    }
    disconnect(watch);
    return answer.value_or(true);
}

void QuitChecks::askAboutPosts() {
    stage_ = Stage::posts;
    screens::PostEditorView* typed = nullptr;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* editor = qobject_cast<screens::PostEditorView*>(widget);
        if (editor != nullptr && !discarded_.contains(editor) && !editor->isSaving() &&
            editor->isChanged()) {
            typed = editor;
            break;
        }
    }
    if (typed == nullptr) {
        waitForSaves();
        return;
    }
    // The question is asked where the post is, in front, even with the dashboard closed.
    if (!state_.isNull()) {
        state_->showDashboard();
    }
    QWidget* sheet = typed->window();
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    const std::uint64_t generation = generation_;
    typed->askBeforeQuit([this, typed, generation](bool mayQuit) {
        if (generation != generation_) {
            return;
        }
        if (!mayQuit) {
            end(false);
            return;
        }
        discarded_.insert(typed);
        askAboutPosts();
    });
}

void QuitChecks::logTypedPosts() {
    int typed = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* editor = qobject_cast<screens::PostEditorView*>(widget);
        if (editor != nullptr && !discarded_.contains(editor) && !editor->isSaving() &&
            editor->isChanged()) {
            ++typed;
        }
    }
    if (typed > 0) {
        Log::app().notice("quitting without asking drops " + std::to_string(typed) +
                          (typed == 1 ? " typed post" : " typed posts"));
    }
}

void QuitChecks::noteWritesSeen() {
    if (state_.isNull()) {
        return;
    }
    for (const AppState::OutgoingWrite kind : state_->writesOnTheirWay()) {
        kindsSeen_.insert(static_cast<int>(kind));
    }
}

void QuitChecks::waitForSaves() {
    stage_ = Stage::saves;
    noteWritesSeen();
    if (state_.isNull() || !state_->hasWritesOnTheirWay()) {
        afterSaves(false);
        return;
    }
    saveWatch_ = connect(state_.data(), &AppState::writesOnTheirWayChanged, this, [this] {
        // A write the writer starts while the quit waits (the dashboard stays usable) is
        // waited for too.
        noteWritesSeen();
        if (!state_->hasWritesOnTheirWay()) {
            saveTimer_->stop();
            disconnect(saveWatch_);
            afterSaves(false);
        }
    });
    saveTimer_->start(saveWait_);
    showSaving();
}

QWidget* QuitChecks::savingIndicator() const {
    return indicator_.data();
}

void QuitChecks::showSaving() {
    if (stage_ != Stage::saves) {
        return;
    }
    if (const QWidget* shown = indicator_.isNull() ? nullptr : indicator_->standsOver();
        shown != nullptr && shown->isVisible() && !shown->isMinimized() &&
        QApplication::activeWindow() == nullptr) {
        return;  // the writer went to another application: the window they left is in front
    }
    QWidget* over = windowInFront(window_ ? window_() : nullptr);
    if (!indicator_.isNull() && indicator_->standsOver() == over) {
        return;
    }
    hideSaving();
    auto* indicator = new SavingIndicator(over);
    indicator_ = indicator;
    // The window it stands over hidden or gone (a sheet closing as its post is published) while
    // the quit still waits: it goes over the window in front then.
    indicator->installEventFilter(this);
    connect(indicator, &QObject::destroyed, this, &QuitChecks::showSaving, Qt::QueuedConnection);
    if (!frontWatch_) {
        // A window the writer brings forward meanwhile (the dashboard stays usable) takes it.
        frontWatch_ = connect(qApp, &QGuiApplication::focusWindowChanged, this,
                              &QuitChecks::showSaving, Qt::QueuedConnection);
    }
    indicator->appear();
}

bool QuitChecks::eventFilter(QObject* watched, QEvent* event) {
    // Asked of the indicator's type first: while it is being destroyed its children's removal
    // still passes through here, when it is a SavingIndicator no longer.
    if (event->type() == QEvent::Hide && qobject_cast<SavingIndicator*>(watched) != nullptr &&
        watched == indicator_.data()) {
        QMetaObject::invokeMethod(this, &QuitChecks::showSaving, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void QuitChecks::hideSaving() {
    if (!indicator_.isNull()) {
        SavingIndicator* indicator = indicator_.data();
        indicator_.clear();
        indicator->removeEventFilter(this);
        disconnect(indicator, nullptr, this, nullptr);
        indicator->hide();
        indicator->deleteLater();
    }
    if (stage_ != Stage::saves) {
        disconnect(frontWatch_);
    }
}

bool QuitChecks::takeAlert() {
    // A write that failed may say so in the window's alert; one said while the quit waited
    // would go unread with the window. Without a write on its way, a new alert is about
    // something else.
    if (!kindsSeen_.isEmpty() && !state_.isNull() && state_->alertMessage() &&
        state_->alertMessage() != alertBefore_) {
        said_ = state_->alertMessage();
        return true;
    }
    return false;
}

void QuitChecks::afterSaves(bool stillOnItsWay) {
    disconnect(frontWatch_);
    hideSaving();
    said_.reset();
    takeAlert();
    const Unsent unsent = unsentOf(
        said_, failures_,
        stillOnItsWay && !state_.isNull() ? state_->writesOnTheirWay() : std::vector<Write>{});
    if (unsent.lines.empty()) {
        end(true);
        return;
    }
    if (!mayAsk_) {
        // Kinds and counts only: the alert's own words may name what was written.
        std::string logged = "quitting";
        if (!unsent.left.empty()) {
            logged += " before these writes reached the service: " + countedKinds(unsent.left);
        }
        if (!unsent.failed.empty() || said_) {
            logged += unsent.left.empty() ? " after" : "; after";
            logged += unsent.failed.empty()
                          ? std::string(" a write failed")
                          : " these writes failed: " + countedKinds(unsent.failed);
        }
        Log::app().error(logged);
        end(true);
        return;
    }
    stage_ = Stage::notice;
    if (said_) {
        // Said here, once: the window's own alert would stand behind this sheet.
        state_->setAlertMessage(std::nullopt);
    }
    if (!state_.isNull()) {
        state_->showDashboard();
    }
    const bool profileOnly =
        kindsSeen_ == QSet<int>{static_cast<int>(AppState::OutgoingWrite::profileSave)};
    const design::Confirmation asked =
        design::makeConfirmation(noticeWords(unsent, profileOnly),
                                 profileOnly ? "person.text.rectangle" : "square.and.arrow.up",
                                 window_ ? window_() : nullptr);
    asked.sheet->setObjectName(QStringLiteral("unsentChangesNotice"));
    asked.confirm->setObjectName(QStringLiteral("quitAnyway"));
    asked.cancel->setText(QStringLiteral("Don't Quit"));
    connect(asked.sheet, &QDialog::finished, this,
            [this](int result) { end(result == QDialog::Accepted); });
    notice_ = asked.sheet;
    if (!state_.isNull()) {
        // A failure is said (writeFailed) before its write leaves the writes on their way.
        saveWatch_ = connect(state_.data(), &AppState::writesOnTheirWayChanged, this,
                             &QuitChecks::updateNotice);
    }
    asked.sheet->open();
}

void QuitChecks::updateNotice() {
    if (stage_ != Stage::notice || notice_.isNull() || state_.isNull()) {
        return;
    }
    noteWritesSeen();
    if (takeAlert()) {
        state_->setAlertMessage(std::nullopt);
    }
    const Unsent unsent = unsentOf(said_, failures_, state_->writesOnTheirWay());
    if (unsent.lines.empty()) {
        // Everything it asked about arrived: the quit the writer asked for goes on.
        notice_->disconnect(this);
        notice_->close();
        end(true);
        return;
    }
    const bool profileOnly =
        kindsSeen_ == QSet<int>{static_cast<int>(AppState::OutgoingWrite::profileSave)};
    const design::ConfirmationWords words = noticeWords(unsent, profileOnly);
    design::BrandedSheet& sheet = *notice_;
    const auto label = [&sheet](const char* name) {
        return sheet.findChild<QLabel*>(QString::fromLatin1(name));
    };
    sheet.setWindowTitle(words.question);
    for (const auto& [shown, text] : {std::pair{label("sheetTitle"), words.question},
                                      std::pair{label("confirmationSubject"), words.subject},
                                      std::pair{label("confirmationMessage"), words.message}}) {
        if (shown != nullptr) {
            design::PlainText::setText(*shown, text);
        }
    }
    if (auto* action = sheet.findChild<design::BrandButton*>(QStringLiteral("quitAnyway"));
        action != nullptr) {
        design::PlainText::setText(*action, words.action);
    }
    // As the confirmation says it when it opens.
    sheet.setAccessibleDescription(words.subject + QStringLiteral(". ") + words.message);
    // The words measured now rather than on a later turn, so that the sheet, shown again, fits
    // them and stands centred again.
    for (const char* name : {"sheetTitle", "confirmationSubject"}) {
        if (QLabel* shown = label(name); shown != nullptr && shown->parentWidget()->layout()) {
            shown->parentWidget()->layout()->activate();
        }
    }
    sheet.show();
}

void QuitChecks::end(bool mayQuit) {
    stage_ = Stage::idle;
    ++generation_;
    discarded_.clear();
    saveTimer_->stop();
    disconnect(saveWatch_);
    disconnect(failureWatch_);
    hideSaving();
    disconnect(frontWatch_);
    said_.reset();
    std::vector<std::function<void()>> proceed = std::move(proceed_);
    proceed_.clear();
    Q_EMIT ended(mayQuit);
    if (mayQuit) {
        for (const auto& each : proceed) {
            each();
        }
    }
}

}  // namespace lexmoor::app::views
