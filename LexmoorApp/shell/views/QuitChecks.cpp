#include "shell/views/QuitChecks.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ConfirmationSheet.h"
#include "model/Log.h"
#include "screens/profiles/PostEditorView.h"
#include "shell/AppState.h"

namespace lexmoor::app::views {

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
            waitForSaves();
        } else if (stage_ == Stage::notice) {
            if (!notice_.isNull()) {
                notice_->disconnect(this);
                notice_->close();
            }
            end(true);
        }
        return;
    }
    mayAsk_ = mayAsk;
    alertBefore_ = state_.isNull() ? std::nullopt : state_->alertMessage();
    saveSeen_ = !state_.isNull() && state_->profileSaveUnderWay();
    ++generation_;
    if (mayAsk) {
        askAboutPosts();
    } else {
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

void QuitChecks::waitForSaves() {
    stage_ = Stage::saves;
    if (state_.isNull() || !state_->profileSaveUnderWay()) {
        afterSaves(false);
        return;
    }
    saveSeen_ = true;
    saveWatch_ = connect(state_.data(), &AppState::pendingProfileSaveChanged, this, [this] {
        if (!state_->profileSaveUnderWay()) {
            saveTimer_->stop();
            disconnect(saveWatch_);
            afterSaves(false);
        }
    });
    saveTimer_->start(saveWait_);
}

void QuitChecks::afterSaves(bool stillOnItsWay) {
    // A failed save says so in the window's alert; one said while the quit waited would go
    // unread with the window. Without a save on its way, a new alert is about something else.
    std::optional<std::string> said;
    if (saveSeen_ && !state_.isNull() && state_->alertMessage() &&
        state_->alertMessage() != alertBefore_) {
        said = state_->alertMessage();
    }
    if (!stillOnItsWay && !said) {
        end(true);
        return;
    }
    const std::string unsaved =
        said ? *said : std::string("Your profile changes were still on their way to the service.");
    if (!mayAsk_) {
        Log::app().error("quitting with unsaved profile changes: " + unsaved);
        end(true);
        return;
    }
    stage_ = Stage::notice;
    if (said) {
        // Said here, once: the window's own alert would stand behind this sheet.
        state_->setAlertMessage(std::nullopt);
    }
    if (!state_.isNull()) {
        state_->showDashboard();
    }
    const design::Confirmation asked = design::makeConfirmation(
        {.question = QStringLiteral("Quit with unsaved profile changes?"),
         .subject = said ? QString::fromStdString(*said)
                         : QStringLiteral("Your profile changes are still on their way to the "
                                          "service."),
         .message = said ? QStringLiteral("Quorvane will quit without them.")
                         : QStringLiteral("If you quit now, they may not be saved."),
         .action = said ? QStringLiteral("Quit") : QStringLiteral("Quit Anyway")},
        "person.text.rectangle", window_ ? window_() : nullptr);
    asked.sheet->setObjectName(QStringLiteral("unsavedProfileNotice"));
    asked.confirm->setObjectName(QStringLiteral("quitAnyway"));
    asked.cancel->setText(QStringLiteral("Don't Quit"));
    connect(asked.sheet, &QDialog::finished, this,
            [this](int result) { end(result == QDialog::Accepted); });
    notice_ = asked.sheet;
    asked.sheet->open();
}

void QuitChecks::end(bool mayQuit) {
    stage_ = Stage::idle;
    ++generation_;
    discarded_.clear();
    saveTimer_->stop();
    disconnect(saveWatch_);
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
