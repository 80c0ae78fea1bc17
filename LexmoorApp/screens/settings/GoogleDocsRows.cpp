#include "screens/settings/GoogleDocsRows.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>
#include <string>

#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/Format.h"
#include "design/GlassSwitch.h"
#include "design/PlainText.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "design/UnopenedBrowserNote.h"
#include "screens/settings/ApplicationsModel.h"
#include "screens/settings/CapabilityCapsule.h"
#include "shell/views/SignInFlowView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::settings {

namespace {

QLabel* caption(const QString& text, design::TextStyle style, QWidget* parent = nullptr) {
    QLabel* label =
        design::toneLabel(text, design::font(style), design::TextTone::secondary, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* googleDocsTitle(QWidget* parent) {
    auto* title = new QWidget(parent);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* name = new QLabel(title);
    design::PlainText::setText(*name, QStringLiteral("Google Docs"));
    row->addWidget(name);
    row->addWidget(new CapabilityCapsule(true, title));
    return title;
}

design::BrandButton* setupButton(AppState& state, QWidget* parent) {
    auto* install = design::brandButton(QStringLiteral("How to install"), false, parent);
    install->setObjectName(QStringLiteral("googleDocsSetup"));
    QObject::connect(install, &QAbstractButton::clicked, parent,
                     [state = QPointer<AppState>(&state)] {
                         if (!state.isNull()) {
                             state->openGoogleDocsSetup();
                         }
                     });
    return install;
}

}  // namespace

QWidget* googleDocsSetupNote(AppState& state, QWidget* parent) {
    const std::optional<std::string> address = state.googleDocsSetupAddress();
    auto* note = new design::UnopenedBrowserNote(
        QStringLiteral("The browser could not be opened. Open this address in a browser to "
                       "install the add-on:"),
        address ? QString::fromStdString(*address) : QString(), parent);
    note->setObjectName(QStringLiteral("googleDocsSetupNote"));
    note->address().setObjectName(QStringLiteral("googleDocsSetupAddress"));
    const auto follow = [note, state = QPointer<AppState>(&state), known = address.has_value()] {
        // Without an address nothing was opened, and there is nothing to copy either.
        note->setVisible(known && !state.isNull() && state->googleDocsSetupOpenFailed());
    };
    QObject::connect(&state, &AppState::googleDocsSetupOpenFailedChanged, note, follow);
    follow();
    return note;
}

GoogleDocsConnectRow::GoogleDocsConnectRow(AppState& state, QWidget* parent)
    : QWidget(parent), state_(&state) {
    setObjectName(QStringLiteral("googleDocsConnect"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    const qreal symbolSide = design::pixelSize(design::TextStyle::title3);
    header->addWidget(new design::SymbolView("doc.text", symbolSide, design::Theme::accent(),
                                             design::TextTone::primary, this));
    header->addWidget(googleDocsTitle(this));
    header->addStretch(1);
    header->addWidget(setupButton(state, this));
    column->addLayout(header);
    column->addWidget(googleDocsSetupNote(state, this));

    const auto requestCode = [this] {
        if (!state_.isNull()) {
            state_->requestGoogleDocsPairing();
        }
    };

    connectPart_ = new QWidget(this);
    auto* connectColumn = new QVBoxLayout(connectPart_);
    connectColumn->setContentsMargins(0, 0, 0, 0);
    connectColumn->setSpacing(6);
    auto* connectButton = design::brandButton(QStringLiteral("Connect Google Docs"), true);
    connectButton->setObjectName(QStringLiteral("googleDocsConnectButton"));
    connect(connectButton, &QAbstractButton::clicked, this, requestCode);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(connectButton);
    buttonRow->addStretch(1);
    connectColumn->addLayout(buttonRow);
    connectColumn->addWidget(caption(
        QStringLiteral("Google Docs has no file on your computer, so it connects through an "
                       "add-on. Only the document name and word count are shared — never the "
                       "text."),
        design::TextStyle::caption2));
    column->addWidget(connectPart_);

    codePart_ = new QWidget(this);
    auto* codeColumn = new QVBoxLayout(codePart_);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    codeColumn->setSpacing(6);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(10);
    code_ = new QLabel(codePart_);
    code_->setTextFormat(Qt::PlainText);
    code_->setObjectName(QStringLiteral("googleDocsCode"));
    code_->setFont(
        design::monospacedFont(design::pixelSize(design::TextStyle::title3), QFont::Bold));
    code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* copy = design::brandButton(QStringLiteral("Copy"), false);
    copy->setObjectName(QStringLiteral("googleDocsCopy"));
    // "Copy" alone would not say what goes on the clipboard; the code is its description.
    copy->setAccessibleName(QStringLiteral("Copy code"));
    copyCode_ = copy;
    connect(copy, &QAbstractButton::clicked, this, [this, copy] {
        if (state_.isNull() || !state_->googleDocsPairingCode()) {
            return;
        }
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(QString::fromStdString(*state_->googleDocsPairingCode()));
        // Nothing on the screen changes: the writer hears that it was done.
        design::speakNoticeInPlace(*copy, QStringLiteral("Code copied"));
    });
    auto* again = design::brandButton(QStringLiteral("New code"), false);
    again->setObjectName(QStringLiteral("googleDocsNewCode"));
    connect(again, &QAbstractButton::clicked, this, requestCode);
    codeRow->addStretch(1);
    codeRow->addWidget(code_);
    codeRow->addWidget(copy);
    codeRow->addWidget(again);
    codeRow->addStretch(1);
    codeColumn->addLayout(codeRow);
    codeColumn->addWidget(caption(
        QStringLiteral("In Google Docs: Extensions → Quorvane → Connect, then enter this code. "
                       "It expires in a few minutes."),
        design::TextStyle::caption2));
    column->addWidget(codePart_);

    connect(&state, &AppState::googleDocsPairingCodeChanged, this, &GoogleDocsConnectRow::showCode);
    showCode();
}

void GoogleDocsConnectRow::showCode() {
    const std::optional<std::string> code =
        state_.isNull() ? std::nullopt : state_->googleDocsPairingCode();
    if (code) {
        design::PlainText::setText(*code_, QString::fromStdString(*code));
        // The code is drawn as text that the keyboard does not reach: Copy beside it says it.
        copyCode_->setAccessibleDescription(
            views::SignInFlowView::spokenCode(QString::fromStdString(*code)));
    }
    connectPart_->setVisible(!code);
    codePart_->setVisible(code.has_value());
}

GoogleDocsApplicationRow::GoogleDocsApplicationRow(AppState& state,
                                                   const WritingApplication& application,
                                                   QWidget* parent)
    : QWidget(parent), state_(&state) {
    setObjectName(QStringLiteral("googleDocsApplication"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    auto* enabled = new design::GlassSwitch(this);
    enabled->setObjectName(QStringLiteral("googleDocsEnabled"));
    enabled->setCheckable(true);
    enabled->setChecked(application.enabled);
    enabled->setAccessibleName(QStringLiteral("Google Docs"));
    connect(enabled, &QAbstractButton::toggled, this, [this, application](bool on) {
        if (!state_.isNull()) {
            setApplicationEnabled(*state_, application, on);
        }
    });
    header->addWidget(enabled);
    header->addSpacing(8);
    header->addWidget(googleDocsTitle(this));
    header->addStretch(1);
    header->addWidget(setupButton(state, this));
    auto* disconnect = design::brandButton(QStringLiteral("Disconnect"), false);
    disconnect->setObjectName(QStringLiteral("googleDocsDisconnect"));
    connect(disconnect, &QAbstractButton::clicked, this,
            &GoogleDocsApplicationRow::confirmDisconnect);
    header->addWidget(disconnect);
    column->addLayout(header);
    column->addWidget(googleDocsSetupNote(state, this));
    column->addWidget(caption(
        QStringLiteral("Connected through the add-on. Works in Chrome, Firefox, Edge and Brave. "
                       "Only the document name and word count are shared — never the text."),
        design::TextStyle::caption));

    documents_ = new QVBoxLayout;
    documents_->setSpacing(4);
    column->addLayout(documents_);
    connect(&state, &AppState::googleDocsDocumentsChanged, this,
            &GoogleDocsApplicationRow::showDocuments);
    showDocuments();
}

void GoogleDocsApplicationRow::showDocuments() {
    views::clearLayout(*documents_);
    if (state_.isNull()) {
        return;
    }
    for (const GoogleDocsDocument& document : state_->googleDocsDocuments()) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("googleDocsDocument"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addWidget(new design::SymbolView("doc.text", 14, std::nullopt,
                                              design::TextTone::secondary, line));
        // One line, cut at the end when long.
        auto* name = new design::FittedLabel(QString::fromStdString(document.name),
                                             design::font(design::TextStyle::body), 1.0, line);
        name->setObjectName(QStringLiteral("googleDocsDocumentName"));
        row->addWidget(name, 1);
        auto* words = caption(design::Format::counted(document.wordCount, QStringLiteral("word"),
                                                      QStringLiteral("words")),
                              design::TextStyle::caption, line);
        words->setWordWrap(false);
        words->setObjectName(QStringLiteral("googleDocsDocumentWords"));
        row->addWidget(words);
        documents_->addWidget(line);
    }
}

void GoogleDocsApplicationRow::confirmDisconnect() {
    // The card rebuilds this row at every load (a poll, a word count), so the question belongs
    // to the window: it stays up, and a rebuilt row's button finds it.
    if (state_.isNull()) {
        return;
    }
    QWidget* owner = window();
    const auto name = QStringLiteral("googleDocsDisconnectConfirmation");
    for (const QMessageBox* asking :
         owner->findChildren<QMessageBox*>(name, Qt::FindDirectChildrenOnly)) {
        if (!asking->isHidden()) {
            return;
        }
    }
    auto* box = new QMessageBox(owner);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own inherits no palette: this one wears the scheme of the page it asks for.
    box->setAttribute(Qt::WA_WindowPropagation);
    box->setIcon(QMessageBox::Warning);
    box->setWindowModality(Qt::WindowModal);
    design::PlainText::setMessage(
        *box, QStringLiteral("Disconnect Google Docs?"),
        QStringLiteral("Quorvane will stop tracking Google Docs and revoke this computer's "
                       "connection. You can reconnect anytime."));
    QPushButton* disconnect =
        box->addButton(QStringLiteral("Disconnect"), QMessageBox::DestructiveRole);
    disconnect->setObjectName(QStringLiteral("confirmDisconnect"));
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    // Queued, and on the state rather than this row, which a rebuild may have taken away.
    connect(
        disconnect, &QPushButton::clicked, state_.data(),
        [state = state_] {
            if (!state.isNull()) {
                state->disconnectGoogleDocs();
            }
        },
        Qt::QueuedConnection);
    box->open();
}

}  // namespace lexmoor::app::settings
