#include "shell/linux/DesktopUrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace lexmoor::app {
namespace {

// Web addresses only: links from data or the service never start other programs.
std::optional<QUrl> webAddress(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener() : runs_(std::make_unique<QObject>()) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // An xdg-open that still waits on the browser it started is ended; the browser, its
    // child, stays open.
    for (QProcess* run : runs_->findChildren<QProcess*>()) {
        run->disconnect();
        if (run->state() != QProcess::NotRunning) {
            run->kill();
            run->waitForFinished(1000);
        }
    }
}

bool DesktopUrlOpener::open(const std::string& url) {
    const std::optional<QUrl> address = webAddress(url);
    return address && QDesktopServices::openUrl(*address);
}

void DesktopUrlOpener::openReporting(const std::string& url,
                                     std::function<void(bool started)> finished) {
    const std::optional<QUrl> address = webAddress(url);
    if (!address) {
        finished(false);
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        finished(QDesktopServices::openUrl(*address));
        return;
    }
    auto* run = new QProcess(runs_.get());
    run->setProgram(opener);
    run->setArguments({address->toString(QUrl::FullyEncoded)});
    run->setStandardInputFile(QProcess::nullDevice());
    // Nothing is read from it: a browser that writes much must never fill a pipe and stall.
    run->setStandardOutputFile(QProcess::nullDevice());
    // Nor shown: without a browser xdg-open names each one of its list it did not find, which
    // reads as the application's own errors. Whether a browser started is its exit status,
    // and the sign-in then shows the address to open by hand.
    run->setStandardErrorFile(QProcess::nullDevice());
    // A crash reports both signals; the first one answers.
    auto report = [run, finished = std::move(finished), answered = false](bool started) mutable {
        if (answered) {
            return;
        }
        answered = true;
        run->deleteLater();
        finished(started);
    };
    auto shared = std::make_shared<decltype(report)>(std::move(report));
    QObject::connect(run, &QProcess::errorOccurred, run, [shared](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            (*shared)(false);
        }
    });
    QObject::connect(run, &QProcess::finished, run,
                     [shared](int exitCode, QProcess::ExitStatus status) {
                         (*shared)(status == QProcess::NormalExit && exitCode == 0);
                     });
    run->start();
}

}  // namespace lexmoor::app
