#include "shell/views/QuitChecks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <map>
#include <utility>

#include "design/AccessibleFactory.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ConfirmationSheet.h"
#include "design/ControlPainting.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "model/Log.h"
#include "screens/profiles/PostEditorView.h"
#include "shell/AppState.h"

namespace lexmoor::app::views {

namespace {

using Write = AppState::OutgoingWrite;

// How the quit speaks of a write of each kind: on its way, failed (before the service's words),
// and in the log.
struct WriteWords {
    const char* onItsWay;
    const char* failed;
    const char* logged;
};

WriteWords wordsFor(Write kind) {
    switch (kind) {
        case Write::profileSave:
            return {"Your profile changes are still on their way to the service.",
                    "Your profile changes were not saved: ", "profile save"};
        case Write::post:
            return {"Your post is still being published.", "Your post was not published: ", "post"};
        case Write::linkEdit:
            return {"Your link changes are still on their way to the service.",
                    "Your link changes were not saved: ", "link edit"};
        case Write::usernameChange:
            return {"Your new username is still on its way to the service.",
                    "Your new username was not saved: ", "username change"};
        case Write::invitation:
            return {"Your invitation is still on its way.",
                    "Your invitation was not sent: ", "invitation"};
        case Write::comment:
            return {"Your comment is still on its way.",
                    "Your comment was not posted: ", "comment"};
        case Write::deletion:
            return {"Something you deleted is still on its way to the service.",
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
    std::map<Write, int> counts;
    for (const Write kind : kinds) {
        ++counts[kind];
    }
    std::string said;
    for (const auto& [kind, count] : counts) {
        if (!said.empty()) {
            said += ", ";
        }
        said += std::to_string(count) + " " + wordsFor(kind).logged + (count == 1 ? "" : "s");
    }
    return said;
}

// While a quit waits for writes: "Saving..." on a small plate, heard by a screen reader as a
// notification when it appears. It takes no input and never the focus.
class SavingIndicator final : public QWidget {
  public:
    explicit SavingIndicator(QWidget* over) : QWidget(over) {
        // Before the name, whose change is reported through the interface.
        design::installAccessibleInterface<SavingIndicator, Accessible>();
        setObjectName(QStringLiteral("quitSavingIndicator"));
        setAccessibleName(QStringLiteral("Saving\u2026"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        if (over == nullptr) {
            // No dashboard to stand over: a small window of its own, above the others.
            setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus);
            setAttribute(Qt::WA_ShowWithoutActivating);
            setWindowTitle(QStringLiteral("Quorvane"));
        }
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(18, 10, 18, 10);
        QLabel* words = design::toneLabel(accessibleName(), design::font(design::TextStyle::body),
                                          design::TextTone::primary, this);
        words->setObjectName(QStringLiteral("quitSavingText"));
        row->addWidget(words);
        adjustSize();
        place();
    }

    void appear() {
        place();
        raise();
        show();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Opaque, so it reads over whatever the dashboard shows; square on a window of its own,
        // whose corners nothing would show through.
        const qreal radius = parentWidget() != nullptr ? 12 : 0;
        const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(design::controls::primary(palette(), 0.18), 1));
        painter.setBrush(palette().window());
        painter.drawRoundedRect(plate, radius, radius);
    }

  private:
    class Accessible final : public QAccessibleWidget {
      public:
        explicit Accessible(SavingIndicator* indicator)
            : QAccessibleWidget(indicator, QAccessible::Notification) {}
    };

    // Centred near the bottom of the window it stands over, else of the screen.
    void place() {
        const QSize size = sizeHint().expandedTo(minimumSizeHint());
        resize(size);
        if (QWidget* over = parentWidget(); over != nullptr) {
            move((over->width() - size.width()) / 2, over->height() - size.height() - 32);
            return;
        }
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
            const QRect free = screen->availableGeometry();
            move(free.center().x() - size.width() / 2, free.center().y() - size.height() / 2);
        }
    }
};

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

void QuitChecks::showSaving() {
    if (!indicator_.isNull()) {
        return;
    }
    QWidget* over = window_ ? window_() : nullptr;
    if (over != nullptr && (!over->isVisible() || over->isMinimized())) {
        over = nullptr;
    }
    auto* indicator = new SavingIndicator(over);
    indicator_ = indicator;
    indicator->appear();
}

void QuitChecks::hideSaving() {
    if (!indicator_.isNull()) {
        indicator_->hide();
        indicator_->deleteLater();
        indicator_.clear();
    }
}

void QuitChecks::afterSaves(bool stillOnItsWay) {
    hideSaving();
    const bool writesSeen = !kindsSeen_.isEmpty();
    // A write that failed may say so in the window's alert; one said while the quit waited
    // would go unread with the window. Without a write on its way, a new alert is about
    // something else.
    std::optional<std::string> said;
    if (writesSeen && !state_.isNull() && state_->alertMessage() &&
        state_->alertMessage() != alertBefore_) {
        said = state_->alertMessage();
    }
    // What is said, one line each: the alert, the failures it does not already say, then what
    // is still on its way. An alert that is only a failure's bare words gives way to the line
    // that says what failed; one that says more (the profile's) stands for it.
    std::vector<std::string> lines;
    std::vector<Write> failed;
    bool saidAlone = said.has_value();
    for (const auto& [kind, failure] : failures_) {
        failed.push_back(static_cast<Write>(kind));
        if (said && *said != failure && said->find(failure) != std::string::npos) {
            continue;
        }
        saidAlone = saidAlone && *said != failure;
        lines.push_back(wordsFor(static_cast<Write>(kind)).failed + failure);
    }
    if (saidAlone) {
        lines.insert(lines.begin(), *said);
    }
    std::vector<Write> left;
    if (stillOnItsWay && !state_.isNull()) {
        left = state_->writesOnTheirWay();
        std::vector<Write> kinds = left;
        std::sort(kinds.begin(), kinds.end());
        kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
        for (const Write kind : kinds) {
            lines.push_back(wordsFor(kind).onItsWay);
        }
    }
    if (lines.empty()) {
        end(true);
        return;
    }
    if (!mayAsk_) {
        // Kinds and counts only: the alert's own words may name what was written.
        std::string logged = "quitting";
        if (!left.empty()) {
            logged += " before these writes reached the service: " + countedKinds(left);
        }
        if (!failed.empty() || said) {
            logged += left.empty() ? " after" : "; after";
            logged += failed.empty() ? std::string(" a write failed")
                                     : " these writes failed: " + countedKinds(failed);
        }
        Log::app().error(logged);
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
    const bool profileOnly =
        kindsSeen_ == QSet<int>{static_cast<int>(AppState::OutgoingWrite::profileSave)};
    QString subject;
    for (const std::string& line : lines) {
        if (!subject.isEmpty()) {
            subject += QLatin1Char('\n');
        }
        subject += QString::fromStdString(line);
    }
    QString message;
    if (profileOnly) {
        message = stillOnItsWay ? QStringLiteral("If you quit now, they may not be saved.")
                                : QStringLiteral("Quorvane will quit without them.");
    } else {
        message = stillOnItsWay
                      ? QStringLiteral("If you quit now, what is still on its way may be lost.")
                      : QStringLiteral("Quorvane will quit without them.");
    }
    const design::Confirmation asked = design::makeConfirmation(
        {.question = profileOnly ? QStringLiteral("Quit with unsaved profile changes?")
                                 : QStringLiteral("Quit with changes not yet sent?"),
         .subject = subject,
         .message = message,
         .action = stillOnItsWay ? QStringLiteral("Quit Anyway") : QStringLiteral("Quit")},
        profileOnly ? "person.text.rectangle" : "square.and.arrow.up",
        window_ ? window_() : nullptr);
    asked.sheet->setObjectName(QStringLiteral("unsentChangesNotice"));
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
    disconnect(failureWatch_);
    hideSaving();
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
