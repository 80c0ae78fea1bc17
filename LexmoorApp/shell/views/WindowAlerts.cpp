#include "shell/views/WindowAlerts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/PlainText.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::views {

namespace {

// Service messages and update notes are shown as the text they are, never as markup.
void setPlainMessage(QMessageBox& box, const QString& text) {
    design::PlainText::setMessage(box, text);
}

// Wide enough for a service's sentence on two or three lines.
constexpr int kNoticeWidth = 440;

// The general alert in the app's own look: a branded sheet under the brand mark, the message as
// the text it is, and OK, the default, which Escape presses too.
design::BrandedSheet* makeNotice(const QString& text, QWidget* parent) {
    auto* sheet = new design::BrandedSheet(QStringLiteral("Quorvane"), std::nullopt, std::nullopt,
                                           kNoticeWidth, std::nullopt, false, parent);
    auto* content = new QWidget(sheet);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel* message = design::toneLabel(QString(), design::font(design::TextStyle::body),
                                        design::TextTone::primary, content);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setText(text);
    // Heard as the sheet opens, before its button.
    sheet->setAccessibleDescription(text);
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    design::BrandButton* ok = design::brandButton(QStringLiteral("OK"), true, content);
    ok->setObjectName(QStringLiteral("alertOK"));
    buttons->addWidget(ok);
    column->addLayout(buttons);
    sheet->setContent(content);
    sheet->setCancelButton(ok);
    QObject::connect(ok, &QAbstractButton::clicked, sheet, &QDialog::accept);
    ok->setFocus(Qt::OtherFocusReason);
    return sheet;
}

}  // namespace

WindowAlerts::WindowAlerts(AppState& state, std::function<QWidget*()> parentForAlert,
                           QObject* parent)
    : QObject(parent), state_(&state), parentForAlert_(std::move(parentForAlert)) {
    connect(&state, &AppState::alertMessageChanged, this, [this] { changed(Kind::general); });
    connect(&state, &AppState::automationPermissionWarningChanged, this,
            [this] { changed(Kind::automation); });
    connect(&state, &AppState::availableUpdateChanged, this, [this] { changed(Kind::update); });
    showNext();
}

WindowAlerts::~WindowAlerts() {
    if (!box_.isNull()) {
        box_->disconnect(this);
        delete box_.data();
    }
}

QString WindowAlerts::updateMessage(const UpdateInfo& update) {
    QString text =
        QStringLiteral("Quorvane ") + qt(update.version) + QStringLiteral(" is available.");
    if (update.notes) {
        text += QStringLiteral("\n\n") + qt(*update.notes);
    }
    return text;
}

void WindowAlerts::setPalette(const QPalette& palette) {
    palette_ = palette;
    if (!box_.isNull()) {
        box_->setPalette(palette);
    }
}

bool WindowAlerts::pending(Kind kind) const {
    if (state_.isNull()) {
        return false;
    }
    switch (kind) {
        case Kind::general:
            return state_->alertMessage().has_value();
        case Kind::automation:
            return state_->automationPermissionWarning();
        case Kind::update:
            return state_->availableUpdate().has_value();
    }
    return false;
}

void WindowAlerts::changed(Kind kind) {
    if (closing_) {
        return;
    }
    if (!box_.isNull() && kind_ == kind) {
        if (!pending(kind)) {
            withdraw();
        } else if (kind == Kind::general) {
            // A new text replaces the one shown, in a sheet made to its measure.
            withdraw();
        } else if (kind == Kind::update) {
            setPlainMessage(*qobject_cast<QMessageBox*>(box_.data()),
                            updateMessage(*state_->availableUpdate()));
        }
        return;
    }
    showNext();
}

void WindowAlerts::showNext() {
    if (closing_ || !box_.isNull() || state_.isNull()) {
        return;
    }
    for (const Kind kind : {Kind::general, Kind::automation, Kind::update}) {
        if (pending(kind)) {
            box_ = open(kind, parentForAlert_ ? parentForAlert_() : nullptr);
            kind_ = kind;
            return;
        }
    }
}

QString WindowAlerts::text(const QDialog& alert) {
    if (const auto* box = qobject_cast<const QMessageBox*>(&alert)) {
        return box->text();
    }
    const QLabel* message = alert.findChild<QLabel*>(QStringLiteral("alertMessage"));
    return message != nullptr ? message->text() : QString();
}

QDialog* WindowAlerts::open(Kind kind, QWidget* parent) {
    if (kind == Kind::general) {
        design::BrandedSheet* notice = makeNotice(qt(*state_->alertMessage()), parent);
        notice->setObjectName(QStringLiteral("windowAlert"));
        if (palette_) {
            notice->setPalette(*palette_);
        }
        download_ = nullptr;
        openSettings_ = nullptr;
        connect(notice, &QDialog::finished, this,
                [this, notice] { finished(Kind::general, notice); });
        notice->open();
        return notice;
    }
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("windowAlert"));
    box->setWindowModality(Qt::WindowModal);
    if (palette_) {
        box->setPalette(*palette_);
    }
    download_ = nullptr;
    openSettings_ = nullptr;
    switch (kind) {
        case Kind::general:
            break;
        case Kind::automation: {
            box->setIcon(QMessageBox::Warning);
            box->setWindowTitle(QString::fromUtf8(kAutomationTitle));
            setPlainMessage(*box, QString::fromUtf8(kAutomationMessage));
            // Only where the desktop has such a page; Linux desktops mostly do not.
            if (state_->permissionProvider()->canOpenSystemSettings(
                    PermissionKind::wordAutomation)) {
                openSettings_ =
                    box->addButton(QStringLiteral("Open Settings"), QMessageBox::AcceptRole);
            }
            QPushButton* later = box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
            box->setEscapeButton(later);
            box->setDefaultButton(openSettings_ != nullptr ? openSettings_ : later);
            break;
        }
        case Kind::update: {
            box->setWindowTitle(QStringLiteral("Update available"));
            setPlainMessage(*box, updateMessage(*state_->availableUpdate()));
            download_ = box->addButton(QStringLiteral("Download"), QMessageBox::AcceptRole);
            QPushButton* later = box->addButton(QStringLiteral("Later"), QMessageBox::RejectRole);
            box->setEscapeButton(later);
            box->setDefaultButton(download_);
            break;
        }
    }
    connect(box, &QDialog::finished, this, [this, kind, box] { finished(kind, box); });
    box->open();
    return box;
}

void WindowAlerts::finished(Kind kind, QDialog* alert) {
    auto* box = qobject_cast<QMessageBox*>(alert);
    QAbstractButton* clicked = box != nullptr ? box->clickedButton() : nullptr;
    const bool download = clicked != nullptr && clicked == download_;
    const bool openSettings = clicked != nullptr && clicked == openSettings_;
    alert->disconnect(this);
    alert->deleteLater();
    box_ = nullptr;
    if (state_.isNull()) {
        return;
    }
    closing_ = true;
    switch (kind) {
        case Kind::general:
            state_->setAlertMessage(std::nullopt);
            break;
        case Kind::automation:
            if (openSettings) {
                state_->permissionProvider()->openSystemSettings(PermissionKind::wordAutomation);
            }
            state_->setAutomationPermissionWarning(false);
            break;
        case Kind::update:
            // Every close dismisses; after Download the offer is already gone, so nothing is
            // remembered and a later check may offer the version again.
            if (download) {
                state_->openUpdate();
            }
            state_->dismissUpdate();
            break;
    }
    closing_ = false;
    showNext();
}

void WindowAlerts::reopenAwayFrom(const QWidget* closing) {
    if (!box_.isNull() && box_->parentWidget() == closing) {
        withdraw();
    }
}

void WindowAlerts::withdraw() {
    QDialog* box = box_;
    box_ = nullptr;
    box->disconnect(this);
    box->done(QDialog::Rejected);
    box->deleteLater();
    showNext();
}

}  // namespace lexmoor::app::views
