#include "screens/settings/PrivacyView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <filesystem>

#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/SmallViews.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "screens/SpokenNames.h"
#include "screens/settings/linux/FileManagerRevealer.h"

namespace lexmoor::app::settings {

namespace {

constexpr int kMaximumWidth = 820;
constexpr int kPagePadding = 24;

QLabel* line(const QString& text, design::TextStyle style, design::TextTone tone,
             QWidget* parent = nullptr) {
    QLabel* label = design::toneLabel(text, design::font(style), tone, parent);
    label->setWordWrap(true);
    return label;
}

QVBoxLayout* cardColumn(QWidget*& content, int spacing) {
    content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QWidget* bulletCard(const QString& title, std::string_view symbol, const QColor& tint,
                    const QStringList& items, const char* name) {
    QWidget* content = nullptr;
    QVBoxLayout* column = cardColumn(content, 10);
    column->addWidget(new design::SectionHeader(title, QString(), content));
    for (const QString& item : items) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* mark =
            new design::SymbolView(symbol, design::pixelSize(design::TextStyle::caption) + 2, tint);
        mark->setObjectName(QStringLiteral("bulletSymbol"));
        mark->setContentsMargins(0, 2, 0, 0);
        auto* holder = new QVBoxLayout;
        holder->setContentsMargins(0, 2, 0, 0);
        holder->addWidget(mark);
        holder->addStretch(1);
        row->addLayout(holder);
        QLabel* text = line(item, design::TextStyle::body, design::TextTone::primary);
        text->setObjectName(QStringLiteral("bulletItem"));
        row->addWidget(text, 1, Qt::AlignTop);
        column->addLayout(row);
    }
    QWidget* card = design::cardStyle(content);
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

QWidget* prompt(const QString& title, const QString& dialog, const QString& detail) {
    QWidget* block = nullptr;
    QVBoxLayout* column = cardColumn(block, 4);
    QFont titleFont = design::font(design::TextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    QLabel* heading = design::toneLabel(title, titleFont, design::TextTone::primary, block);
    heading->setObjectName(QStringLiteral("promptTitle"));
    column->addWidget(heading);
    QFont dialogFont = design::font(design::TextStyle::callout);
    dialogFont.setItalic(true);
    QLabel* shown = design::toneLabel(dialog, dialogFont, design::TextTone::secondary, block);
    shown->setWordWrap(true);
    shown->setObjectName(QStringLiteral("promptDialog"));
    column->addWidget(shown);
    QLabel* note = line(detail, design::TextStyle::caption, design::TextTone::secondary, block);
    note->setObjectName(QStringLiteral("promptDetail"));
    column->addWidget(note);
    return block;
}

QFrame* divider() {
    auto* rule = new QFrame;
    rule->setObjectName(QStringLiteral("promptDivider"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setForegroundRole(QPalette::Mid);
    return rule;
}

QHBoxLayout* buttonRow() {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    return row;
}

}  // namespace

PrivacyView::PrivacyView(AppState& state, std::shared_ptr<FileRevealing> revealer, QWidget* parent)
    : ScreenView(QStringLiteral("Privacy"), parent),
      model_(new PrivacyModel(state, this)),
      revealer_(std::move(revealer)) {
    setObjectName(QStringLiteral("privacy"));
    attach(*model_);
    scrollArea().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // A readable width at the leading edge of a wide window.
    auto* row = new QHBoxLayout;
    auto* cards = new QWidget;
    cards->setMaximumWidth(kMaximumWidth - 2 * kPagePadding);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    row->addWidget(cards, 1);
    row->addStretch(0);
    ScreenView::column().addLayout(row);
    ScreenView::column().addStretch(1);

    column->addWidget(new design::BrandHeader(
        QStringLiteral("Privacy"),
        QStringLiteral("Exactly what Quorvane sees, and what it never sees"), "hand.raised.fill"));

    {
        QWidget* content = nullptr;
        QVBoxLayout* card = cardColumn(content, 10);
        card->addWidget(new design::SectionHeader(QStringLiteral("The short version"), QString()));
        card->addWidget(line(
            QStringLiteral("Quorvane is a writing tracker, not a writing tool. It counts how much "
                           "you write and how long you write for, so it can show you progress "
                           "over time. It never reads, stores, or sends your manuscript."),
            design::TextStyle::body, design::TextTone::secondary));
        column->addWidget(design::cardStyle(content));
    }

    column->addWidget(bulletCard(
        QStringLiteral("What Quorvane tracks"), "checkmark.circle", QColor(0x34, 0xC7, 0x59),
        {QStringLiteral("Which writing app is active, and when"),
         QStringLiteral("The name of Google Docs documents you connect"),
         QStringLiteral("How long you were focused, and how long you were actively writing"),
         QStringLiteral("The exact word count of those documents, and how it changes"),
         QStringLiteral("The projects and goals you set up")},
        "trackedCard"));
    column->addWidget(bulletCard(
        QStringLiteral("What Quorvane never touches"), "xmark.circle", QColor(0xFF, 0x3B, 0x30),
        {QStringLiteral("Your manuscript text (never read or stored)"),
         QStringLiteral("Individual keystrokes or what you type"), QStringLiteral("Your clipboard"),
         QStringLiteral("Screenshots or screen recordings"),
         QStringLiteral("Passwords or anything in secure fields"),
         QStringLiteral("Your camera, microphone, or location")},
        "neverCard"));

    {
        // No document is read on this desktop: Word and Pages do not run here, so the card
        // explains the one exact source instead of an automation link.
        QWidget* content = nullptr;
        QVBoxLayout* card = cardColumn(content, 12);
        card->addWidget(
            new design::SectionHeader(QStringLiteral("How it gets a word count"), QString()));
        card->addWidget(line(
            QStringLiteral("Quorvane reads no document on Linux; other apps are tracked for time "
                           "and focus only (\"Word count unavailable\"). Exact counts come only "
                           "from Google Docs, whose add-on sends a document's name and word "
                           "count, never its text."),
            design::TextStyle::callout, design::TextTone::primary));
        QWidget* frame = design::cardStyle(content);
        frame->setObjectName(QStringLiteral("wordCountCard"));
        column->addWidget(frame);
    }

    {
        QWidget* content = nullptr;
        QVBoxLayout* card = cardColumn(content, 14);
        card->addWidget(new design::SectionHeader(
            QStringLiteral("Prompts you might see"),
            QStringLiteral("Quorvane asks for permissions only when a feature needs them, and "
                           "keeps working if you say no. Activity tracking needs no permission "
                           "at all.")));
        card->addWidget(prompt(
            QStringLiteral("Notifications"),
            QStringLiteral("Shown by your desktop's notification service."),
            QStringLiteral("Only sent if you turn notifications on. Used for goal and streak "
                           "reminders. You can disable them any time.")));
        card->addWidget(divider());
        card->addWidget(prompt(
            QStringLiteral("Autostart"),
            QStringLiteral("“Quorvane” appears among your autostart applications."),
            QStringLiteral("Only added if you enable Launch at Login, so tracking can resume "
                           "after a restart. Purely a setting; there is no prompt.")));
        QHBoxLayout* buttons = buttonRow();
        if (model_->canOpenPrivacySettings()) {
            auto* privacy = design::brandButton(QStringLiteral("Open Privacy Settings"), false);
            privacy->setObjectName(QStringLiteral("openPrivacySettings"));
            buttons->addWidget(privacy);
            connect(privacy, &QAbstractButton::clicked, model_, &PrivacyModel::openPrivacySettings);
        }
        auto* center = design::brandButton(QStringLiteral("Open Permission Center"), false);
        center->setObjectName(QStringLiteral("openPermissionCenter"));
        buttons->addWidget(center);
        buttons->addStretch(1);
        card->addLayout(buttons);
        connect(center, &QAbstractButton::clicked, model_, &PrivacyModel::openSettingsPage);
        QWidget* frame = design::cardStyle(content);
        frame->setObjectName(QStringLiteral("promptsCard"));
        column->addWidget(frame);
    }

    {
        // This desktop has no system cloud drive, so the data folder is always local.
        QWidget* content = nullptr;
        QVBoxLayout* card = cardColumn(content, 10);
        card->addWidget(
            new design::SectionHeader(QStringLiteral("Where your data lives"), QString()));
        card->addWidget(
            line(QStringLiteral("Your statistics are stored in a local database on this computer."),
                 design::TextStyle::body, design::TextTone::secondary));
        card->addWidget(line(QStringLiteral("Each account has its own database, so signing in as "
                                            "someone else on this computer shows separate data."),
                             design::TextStyle::caption, design::TextTone::secondary));
        path_ = new QLabel;
        path_->setObjectName(QStringLiteral("databasePath"));
        path_->setTextFormat(Qt::PlainText);
        path_->setWordWrap(true);
        path_->setFont(design::monospacedFont(design::pixelSize(design::TextStyle::caption)));
        path_->setForegroundRole(QPalette::PlaceholderText);
        path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        path_->hide();
        card->addWidget(path_);
        QHBoxLayout* buttons = buttonRow();
        auto* reveal = design::brandButton(QStringLiteral("Reveal Database"), false);
        reveal->setObjectName(QStringLiteral("revealDatabase"));
        reveal_ = reveal;
        auto* data = design::brandButton(QStringLiteral("Export / Back Up…"), false);
        data->setObjectName(QStringLiteral("exportBackUp"));
        buttons->addWidget(reveal);
        buttons->addWidget(data);
        buttons->addStretch(1);
        card->addLayout(buttons);
        connect(reveal, &QAbstractButton::clicked, this, &PrivacyView::revealDatabase);
        connect(data, &QAbstractButton::clicked, model_, &PrivacyModel::openSettingsPage);
        QWidget* frame = design::cardStyle(content);
        frame->setObjectName(QStringLiteral("storageCard"));
        column->addWidget(frame);
    }
}

PrivacyView* PrivacyView::makeForDesktop(AppState& state) {
    return new PrivacyView(state, std::make_shared<FileManagerRevealer>());
}

void PrivacyView::revealDatabase() {
    // The path of the last load: a new scope publishes a data version, which loads first.
    model_->loadIfNeeded();
    const std::optional<std::string>& path = model_->data().databasePath;
    if (path && revealer_) {
        revealer_->reveal(std::filesystem::path(*path));
    }
}

void PrivacyView::render() {
    const std::optional<std::string>& path = model_->data().databasePath;
    path_->setVisible(path.has_value());
    design::PlainText::setText(*path_, path ? QString::fromStdString(*path) : QString());
    screens::describeWith(*reveal_, *path_);
}

}  // namespace lexmoor::app::settings
