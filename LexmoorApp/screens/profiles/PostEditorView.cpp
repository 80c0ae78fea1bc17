#include "screens/profiles/PostEditorView.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "community/WebURL.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ConfirmationSheet.h"
#include "design/FocusRing.h"
#include "design/Fonts.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/SymbolCatalogue.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "screens/ScreenPieces.h"
#include "screens/profiles/FormattingToolbar.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostWords.h"
#include "screens/profiles/RichTextHTML.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

namespace {

// A toolbar button that the keys reach but a click leaves the focus in the text, named for a
// screen reader by its tooltip's words (its face is a letter or a glyph).
QToolButton* toolButton(const QString& text, const QString& name, const QString& tip,
                        QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumWidth(28);
    button->setAccessibleName(name);
    design::PlainText::setToolTip(*button, tip);
    return button;
}

// The web addresses of a pasted or dropped URL list (a browser's link carries one beside its
// text), or none when any entry is something else: a file list is not part of a post.
std::optional<QStringList> webLinks(const QMimeData& source) {
    QStringList links;
    for (const QUrl& url : source.urls()) {
        const std::optional<std::string> address =
            webURL(url.toString(QUrl::FullyEncoded).toStdString());
        if (!address) {
            return std::nullopt;
        }
        links.append(QString::fromStdString(*address));
    }
    return links;
}

// The formatting keys the text area answers itself, before any shortcut of the window.
constexpr std::array kFormatKeys{QKeySequence::Bold, QKeySequence::Italic, QKeySequence::Underline};

std::optional<QKeySequence::StandardKey> formatKey(const QKeyEvent& event) {
    for (const QKeySequence::StandardKey key : kFormatKeys) {
        if (event.matches(key)) {
            return key;
        }
    }
    return std::nullopt;
}

// "Bold (Ctrl+B)": the button's name with the key that does the same.
QString withKey(const QString& tip, QKeySequence::StandardKey key) {
    return tip + QStringLiteral(" (") + QKeySequence(key).toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

}  // namespace

// --- The text area ---

PostTextEdit::PostTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDefaultFont(design::font(design::TextStyle::body));
    // Typed runs carry a family and a size of their own, so the fragment names them.
    setCurrentCharFormat(baseFormat());
}

QTextCharFormat PostTextEdit::baseFormat() {
    QTextCharFormat format;
    format.setFontFamilies({design::interfaceFontFamily()});
    RichTextHTML::setPointSize(format, design::pixelSize(design::TextStyle::body));
    return format;
}

bool PostTextEdit::event(QEvent* event) {
    // Claimed here, so no shortcut of the window takes them while the writer types.
    if (event->type() == QEvent::ShortcutOverride && formatKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

void PostTextEdit::keyPressEvent(QKeyEvent* event) {
    if (const std::optional<QKeySequence::StandardKey> key = formatKey(*event)) {
        event->accept();
        Q_EMIT formatKeyPressed(*key);
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool PostTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    if (source->hasHtml()) {
        return true;
    }
    if (source->hasImage() || !source->hasText()) {
        return false;
    }
    return !source->hasUrls() || webLinks(*source).has_value();
}

void PostTextEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor cursor = textCursor();
    if (source->hasHtml()) {
        // Other programs' HTML goes through the allow-list reader: no image, stylesheet or
        // link other than a web address survives.
        PostBody body = PostBodyReader::read(source->html());
        const QTextCharFormat base = baseFormat();
        const std::optional<double> baseSize = RichTextHTML::pointSize(base);
        for (PostBodyParagraph& paragraph : body.paragraphs) {
            for (PostBodyRun& run : paragraph.runs) {
                if (!run.family) {
                    run.family = design::interfaceFontFamily();
                }
                if (!run.size && baseSize) {
                    run.size = *baseSize;
                }
            }
        }
        QTextDocument scratch;
        scratch.setDefaultFont(document()->defaultFont());
        RichTextHTML::fill(scratch, body);
        if (!scratch.isEmpty()) {
            cursor.insertFragment(QTextDocumentFragment(&scratch));
        }
    } else if (source->hasImage()) {
        // Images are not part of a post.
    } else if (source->hasUrls()) {
        if (const std::optional<QStringList> links = webLinks(*source)) {
            insertLinks(
                cursor, *links,
                source->hasFormat(QStringLiteral("text/plain")) ? source->text() : QString());
        }
    } else if (source->hasText()) {
        RichTextHTML::insertPlainText(cursor, source->text(), currentCharFormat());
    }
    setTextCursor(cursor);
}

void PostTextEdit::insertLinks(QTextCursor& cursor, const QStringList& links, const QString& text) {
    // One link with a text of its own (a browser's link) reads as that text; otherwise each
    // address is its own text, one per line.
    const QString own = design::PlainText::trimmed(text);
    const bool named = links.size() == 1 && !own.isEmpty() && !own.contains(u'\n');
    for (qsizetype index = 0; index < links.size(); ++index) {
        if (index > 0) {
            RichTextHTML::insertPlainText(cursor, QStringLiteral("\n"), currentCharFormat());
        }
        QTextCharFormat format = currentCharFormat();
        format.setAnchor(true);
        format.setAnchorHref(links[index]);
        cursor.insertText(named ? own : links[index], format);
    }
    // Typing on after the link is plain text again.
    QTextCharFormat after = currentCharFormat();
    after.setAnchor(false);
    after.setAnchorHref(QString());
    cursor.setCharFormat(after);
}

QVariant PostTextEdit::loadResource(int, const QUrl&) {
    ++resourceRequests_;
    return {};
}

// --- The editor ---

PostEditorView::PostEditorView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("postEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("postEditorTitle"));
    title_->setPlaceholderText(QStringLiteral("Title"));
    // A placeholder is no name to a screen reader.
    title_->setAccessibleName(title_->placeholderText());
    column->addWidget(design::glassField(title_, this));

    // The toolbar made first, so Tab reads it before the text it formats.
    column->addWidget(makeToolbar());
    editor_ = new PostTextEdit(this);
    editor_->setObjectName(QStringLiteral("postEditorBody"));
    editor_->setAccessibleName(QStringLiteral("Body"));
    // Tab goes on to "Public" and Publish, as in any form; a post needs no tab character.
    editor_->setTabChangesFocus(true);
    auto* surface = new design::GlassSurface(8, std::nullopt, this);
    design::FocusRing::attach(*editor_, *surface, 8);
    auto* inside = new QVBoxLayout(surface);
    inside->setContentsMargins(10, 8, 10, 8);
    inside->addWidget(editor_);
    surface->setMinimumHeight(360);
    column->addWidget(surface, 1);

    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    counter_ = textLabel({}, design::TextStyle::caption, design::TextTone::secondary, this,
                         "postEditorCounter");
    row->addWidget(counter_);
    row->addStretch(1);
    public_ = new design::GlassToggle(QStringLiteral("Public"), this);
    public_->setObjectName(QStringLiteral("postEditorPublic"));
    public_->setChecked(true);
    row->addWidget(public_);
    cancel_ = design::brandButton(QStringLiteral("Cancel"), false, this);
    cancel_->setObjectName(QStringLiteral("postEditorCancel"));
    publish_ = design::brandButton(QStringLiteral("Publish"), true, this);
    publish_->setObjectName(QStringLiteral("postEditorPublish"));
    row->addWidget(cancel_);
    row->addWidget(publish_);
    column->addLayout(row);
    message_ = textLabel({}, design::TextStyle::caption, design::Theme::errorRed(), this,
                         "postEditorMessage");
    message_->setWordWrap(true);
    column->addWidget(message_);

    connect(title_, &QLineEdit::textChanged, this, &PostEditorView::sync);
    connect(editor_, &QTextEdit::textChanged, this, &PostEditorView::sync);
    connect(editor_, &PostTextEdit::formatKeyPressed, this, [this](QKeySequence::StandardKey key) {
        switch (key) {
            case QKeySequence::Bold:
                toggleBold();
                break;
            case QKeySequence::Italic:
                toggleItalic();
                break;
            case QKeySequence::Underline:
                toggleUnderline();
                break;
            default:
                break;
        }
    });
    connect(public_, &design::GlassToggle::toggled, this, [this](bool on) {
        visibility_ = on ? QStringLiteral("public") : QStringLiteral("private");
    });
    connect(cancel_, &QAbstractButton::clicked, this, &PostEditorView::requestClose);
    connect(publish_, &QAbstractButton::clicked, this, &PostEditorView::publish);
    connect(this, &PostEditorView::finished, this, [this] { closing_ = true; });
    sync();
    openedTitle_ = title_->text();
    openedBody_ = RichTextHTML::html(*editor_->document());
}

design::BrandedSheet* PostEditorView::present(AppState& state, QWidget* parent) {
    auto* sheet = new design::BrandedSheet(QStringLiteral("New post"),
                                           QStringLiteral("Flash fiction up to ") +
                                               plainInteger(kWordLimit) + QStringLiteral(" words."),
                                           "square.and.pencil", 900, 720, false, parent);
    sheet->setObjectName(QStringLiteral("postEditorSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Publish shows the post to every reader: Return in the title goes on to the text.
    sheet->setSendsToOthers(true);
    auto* editor = new PostEditorView(state, sheet);
    sheet->setContent(editor);
    sheet->setCancelButton(&editor->cancelButton());
    sheet->installEventFilter(editor);
    connect(editor, &PostEditorView::finished, sheet, &QDialog::accept);
    sheet->open();
    return sheet;
}

QWidget* PostEditorView::makeToolbar() {
    // One Tab stop between the title and the text, walked by the arrows.
    auto* bar = new FormattingToolbar(QStringLiteral("Formatting"), this);
    bar->setObjectName(QStringLiteral("postEditorToolbar"));

    family_ = new QFontComboBox(bar);
    family_->setObjectName(QStringLiteral("postEditorFamily"));
    family_->setAccessibleName(QStringLiteral("Font"));
    family_->setCurrentFont(QFont(design::interfaceFontFamily()));
    family_->setMaximumWidth(200);
    bar->addControl(*family_, design::glassPicker(family_, bar));
    // A picker's name is its value on this desktop: an unseen label says what it sets. The
    // family is typed too, in the picker's own field.
    design::GlassLabeled::tieUnseen(*family_, QStringLiteral("Font"));
    family_->lineEdit()->setAccessibleName(QStringLiteral("Font"));
    connect(family_, &QFontComboBox::textActivated, this, &PostEditorView::setFamily);

    size_ = new QComboBox(bar);
    size_->setObjectName(QStringLiteral("postEditorSize"));
    size_->setAccessibleName(QStringLiteral("Size"));
    for (const int points : {10, 11, 12, 13, 14, 16, 18, 20, 24, 28, 32, 40}) {
        size_->addItem(plainInteger(points), points);
    }
    size_->setCurrentIndex(size_->findData(design::pixelSize(design::TextStyle::body)));
    bar->addControl(*size_, design::glassPicker(size_, bar));
    design::GlassLabeled::tieUnseen(*size_, QStringLiteral("Size"));
    connect(size_, &QComboBox::activated, this,
            [this](int index) { setSize(size_->itemData(index).toDouble()); });

    auto add = [&](const QString& text, const QString& name, auto action,
                   QFont::Weight weight = QFont::Normal,
                   std::optional<QKeySequence::StandardKey> key = std::nullopt) {
        QToolButton* button = toolButton(text, name, key ? withKey(name, *key) : name, bar);
        QFont font = button->font();
        font.setWeight(weight);
        button->setFont(font);
        connect(button, &QToolButton::clicked, this, action);
        bar->addControl(*button);
        return button;
    };
    add(QStringLiteral("B"), QStringLiteral("Bold"), &PostEditorView::toggleBold, QFont::Bold,
        QKeySequence::Bold);
    QToolButton* italic = add(QStringLiteral("I"), QStringLiteral("Italic"),
                              &PostEditorView::toggleItalic, QFont::Normal, QKeySequence::Italic);
    QFont slanted = italic->font();
    slanted.setItalic(true);
    italic->setFont(slanted);
    QToolButton* underline =
        add(QStringLiteral("U"), QStringLiteral("Underline"), &PostEditorView::toggleUnderline,
            QFont::Normal, QKeySequence::Underline);
    QFont underlined = underline->font();
    underlined.setUnderline(true);
    underline->setFont(underlined);
    QToolButton* strike = add(QStringLiteral("S"), QStringLiteral("Strikethrough"),
                              &PostEditorView::toggleStrikethrough);
    QFont struck = strike->font();
    struck.setStrikeOut(true);
    strike->setFont(struck);
    add(QStringLiteral("x\u00b2"), QStringLiteral("Superscript"),
        &PostEditorView::toggleSuperscript);
    add(QStringLiteral("x\u2082"), QStringLiteral("Subscript"), &PostEditorView::toggleSubscript);

    QToolButton* colour =
        toolButton(QStringLiteral("A"), QStringLiteral("Colour"), QStringLiteral("Colour"), bar);
    colour->setPopupMode(QToolButton::InstantPopup);
    auto* swatches = new QMenu(colour);
    const std::array<std::pair<const char*, QColor>, 7> colours{{
        {"Default", QColor()},
        {"Ember", design::Theme::ember()},
        {"Gold", design::Theme::gold()},
        {"Red", QColor(0xd7, 0x26, 0x1e)},
        {"Green", QColor(0x2e, 0x8b, 0x57)},
        {"Blue", QColor(0x1f, 0x6f, 0xd1)},
        {"Grey", QColor(0x80, 0x80, 0x80)},
    }};
    for (const auto& [name, value] : colours) {
        QAction* action = swatches->addAction(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, value = value] { setColour(value); });
    }
    colour->setMenu(swatches);
    bar->addControl(*colour);

    QToolButton* link = toolButton({}, QStringLiteral("Link"), QStringLiteral("Link"), bar);
    link->setObjectName(QStringLiteral("postEditorLink"));
    design::setSymbol(*link, "link", design::Theme::primaryText);
    connect(link, &QToolButton::clicked, this, &PostEditorView::askForLink);
    bar->addControl(*link);

    const std::array<std::tuple<const char*, const char*, Qt::Alignment>, 4> alignments{{
        {"\u21e4", "Align left", Qt::AlignLeft},
        {"\u2194", "Centre", Qt::AlignHCenter},
        {"\u21e5", "Align right", Qt::AlignRight},
        {"\u2261", "Justify", Qt::AlignJustify},
    }};
    for (const auto& [glyph, tip, alignment] : alignments) {
        QToolButton* button = toolButton(QString::fromUtf8(glyph), QString::fromUtf8(tip),
                                         QString::fromUtf8(tip), bar);
        connect(button, &QToolButton::clicked, this,
                [this, alignment = alignment] { setAlignment(alignment); });
        bar->addControl(*button);
    }
    add(QStringLiteral("\u21e0"), QStringLiteral("Outdent"), &PostEditorView::outdent);
    add(QStringLiteral("\u21e2"), QStringLiteral("Indent"), &PostEditorView::indent);
    bar->addStretch();
    return bar;
}

qsizetype PostEditorView::wordCount() const {
    return PostWords::count(editor_->toPlainText());
}

bool PostEditorView::canSave() const {
    return !isSaving_ && wordCount() <= kWordLimit &&
           !design::PlainText::trimmed(title_->text()).isEmpty() &&
           !editor_->toPlainText().trimmed().isEmpty();
}

void PostEditorView::sync() {
    const qsizetype words = wordCount();
    design::PlainText::setText(*counter_, plainInteger(words) + QStringLiteral(" / ") +
                                              plainInteger(kWordLimit) + QStringLiteral(" words"));
    if (words > kWordLimit) {
        design::applyTextStyle(*counter_, design::TextStyle::caption, design::Theme::errorRed());
    } else {
        design::applyTextStyle(*counter_, design::TextStyle::caption, design::TextTone::secondary);
    }
    publish_->setEnabled(canSave());
    message_->setVisible(messageText_.has_value());
    design::PlainText::setText(*message_, messageText_.value_or(QString()));
}

void PostEditorView::mergeFormat(const QTextCharFormat& format) {
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(format);
    }
    editor_->mergeCurrentCharFormat(format);
    // Back to the text, to type on in the new format; a picker the keys stand on keeps the
    // focus, so its arrows can go on trying fonts and sizes on the selection.
    if (!family_->hasFocus() && !size_->hasFocus()) {
        editor_->setFocus();
    }
}

void PostEditorView::setFamily(const QString& family) {
    QTextCharFormat format;
    format.setFontFamilies({family});
    mergeFormat(format);
}

void PostEditorView::setSize(double points) {
    QTextCharFormat format;
    RichTextHTML::setPointSize(format, points);
    mergeFormat(format);
}

void PostEditorView::toggleBold() {
    QTextCharFormat format;
    format.setFontWeight(editor_->currentCharFormat().fontWeight() >= QFont::Bold ? QFont::Normal
                                                                                  : QFont::Bold);
    mergeFormat(format);
}

void PostEditorView::toggleItalic() {
    QTextCharFormat format;
    format.setFontItalic(!editor_->currentCharFormat().fontItalic());
    mergeFormat(format);
}

void PostEditorView::toggleUnderline() {
    QTextCharFormat format;
    format.setFontUnderline(!editor_->currentCharFormat().fontUnderline());
    mergeFormat(format);
}

void PostEditorView::toggleStrikethrough() {
    QTextCharFormat format;
    format.setFontStrikeOut(!editor_->currentCharFormat().fontStrikeOut());
    mergeFormat(format);
}

void PostEditorView::setColour(const QColor& colour) {
    if (!colour.isValid()) {
        // Back to the text colour: the run carries none.
        QTextCursor cursor = editor_->textCursor();
        QTextCharFormat current = editor_->currentCharFormat();
        current.clearForeground();
        if (cursor.hasSelection()) {
            cursor.setCharFormat(current);
        }
        editor_->setCurrentCharFormat(current);
        return;
    }
    QTextCharFormat format;
    format.setForeground(colour);
    mergeFormat(format);
}

void PostEditorView::setBaseline(QTextCharFormat::VerticalAlignment alignment) {
    QTextCharFormat format;
    format.setVerticalAlignment(editor_->currentCharFormat().verticalAlignment() == alignment
                                    ? QTextCharFormat::AlignNormal
                                    : alignment);
    mergeFormat(format);
}

void PostEditorView::toggleSuperscript() {
    setBaseline(QTextCharFormat::AlignSuperScript);
}

void PostEditorView::toggleSubscript() {
    setBaseline(QTextCharFormat::AlignSubScript);
}

void PostEditorView::askForLink() {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("postLinkDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Link"));
    dialog->setLabelText(QStringLiteral("Address"));
    dialog->setTextValue(QStringLiteral("https://"));
    connect(dialog, &QInputDialog::textValueSelected, this, &PostEditorView::setLink);
    dialog->open();
}

void PostEditorView::setLink(const QString& address) {
    const QString trimmed = design::PlainText::trimmed(address);
    if (!webURL(trimmed.toStdString())) {
        return;
    }
    QTextCharFormat format;
    format.setAnchor(true);
    format.setAnchorHref(trimmed);
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(format);
    } else {
        QTextCharFormat inserted = editor_->currentCharFormat();
        inserted.merge(format);
        cursor.insertText(trimmed, inserted);
        editor_->setTextCursor(cursor);
    }
    editor_->setFocus();
}

void PostEditorView::setAlignment(Qt::Alignment alignment) {
    QTextBlockFormat format;
    format.setAlignment(alignment);
    editor_->textCursor().mergeBlockFormat(format);
    editor_->setFocus();
}

void PostEditorView::indent() {
    QTextCursor cursor = editor_->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(format.indent() + 1);
    cursor.setBlockFormat(format);
    editor_->setFocus();
}

void PostEditorView::outdent() {
    QTextCursor cursor = editor_->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(std::max(0, format.indent() - 1));
    cursor.setBlockFormat(format);
    editor_->setFocus();
}

std::optional<QString> PostEditorView::publishRefusal(const QString& fragment) {
    const QByteArray utf8 = fragment.toUtf8();
    const PostBodyReader::Reading reading = PostBodyReader::readReporting(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    switch (reading.limit) {
        case PostBodyReader::Limit::none:
            break;
        case PostBodyReader::Limit::bytes:
            return QStringLiteral(
                "This post is too large to publish. Shorten it or use less formatting.");
        case PostBodyReader::Limit::paragraphs:
            return QStringLiteral(
                "This post has too many lines to publish. Remove some line "
                "breaks.");
        case PostBodyReader::Limit::depth:
        case PostBodyReader::Limit::runs:
            return QStringLiteral(
                "This post has too much formatting to publish. Use less formatting.");
    }
    switch (PostBodyBounds::bounded(reading.body).cut) {
        case PostBodyBounds::Cut::none:
            break;
        case PostBodyBounds::Cut::lines:
            return QStringLiteral(
                "This post has too many lines to publish. Remove some line "
                "breaks.");
        case PostBodyBounds::Cut::word:
            return QStringLiteral("This post has a word of more than ") +
                   plainInteger(PostBodyBounds::maximumUnbreakable) +
                   QStringLiteral(" characters, too long to show. Break it up with spaces.");
        case PostBodyBounds::Cut::characters:
            return QStringLiteral("This post is too long to publish. Shorten it.");
    }
    return std::nullopt;
}

bool PostEditorView::isChanged() const {
    return title_->text() != openedTitle_ ||
           RichTextHTML::html(*editor_->document()) != openedBody_;
}

bool PostEditorView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == window() && !closing_) {
        // The window manager's close asks as Cancel does; the sheet stays until it is answered.
        event->ignore();
        requestClose();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PostEditorView::requestClose() {
    // A post on its way is not thrown away by closing: it is published all the same.
    if (isSaving_ || !isChanged()) {
        closeNow();
        return;
    }
    askToDiscard(false);
}

void PostEditorView::askBeforeQuit(std::function<void(bool mayQuit)> answer) {
    if (isSaving_ || !isChanged()) {
        answer(true);
        return;
    }
    askToDiscard(true);
    connect(discardQuestion_, &QDialog::finished, this,
            [answer = std::move(answer)](int result) { answer(result == QDialog::Accepted); });
}

void PostEditorView::closeNow() {
    // The sheet takes the open question, if any, with it.
    Q_EMIT finished();
}

void PostEditorView::askToDiscard(bool quitting) {
    if (!discardQuestion_.isNull()) {
        if (discardQuestionQuits_ == quitting) {
            discardQuestion_->raise();
            discardQuestion_->activateWindow();
            return;
        }
        // Asked to close, then to quit: the open question's answer would not say that it
        // quits. It goes as Keep Editing, and the quit's own question takes its place.
        discardQuestion_->reject();
    }
    // Back to where the keys were; from Cancel into the text, since the writer keeps editing.
    QPointer<QWidget> before = window()->focusWidget();
    if (before.isNull() || before == cancel_ || !isAncestorOf(before)) {
        before = editor_;
    }
    const QString title = design::PlainText::trimmed(title_->text());
    const qsizetype words = wordCount();
    const QString subject = (title.isEmpty() ? QStringLiteral("Untitled") : title) +
                            QStringLiteral(" · ") + plainInteger(words) +
                            (words == 1 ? QStringLiteral(" word") : QStringLiteral(" words"));
    // The question a quit raises says that its answer quits.
    const design::Confirmation asked = design::makeConfirmation(
        {.question = quitting ? QStringLiteral("Discard the post and quit?")
                              : QStringLiteral("Discard this post?"),
         .subject = subject,
         .message = quitting ? QStringLiteral("The title and text you wrote will be lost when "
                                              "Quorvane quits. This cannot be undone.")
                             : QStringLiteral("The title and text you wrote will be lost. This "
                                              "cannot be undone."),
         .action = quitting ? QStringLiteral("Discard and Quit") : QStringLiteral("Discard")},
        "trash", this);
    asked.sheet->setObjectName(QStringLiteral("discardPostConfirmation"));
    asked.confirm->setObjectName(QStringLiteral("confirmDiscard"));
    asked.cancel->setText(QStringLiteral("Keep Editing"));
    connect(asked.sheet, &QDialog::finished, this, [this, before](int result) {
        if (result == QDialog::Accepted) {
            closeNow();
            return;
        }
        if (!before.isNull()) {
            // As the window gives the focus back: ringed when the keys answered.
            before->setFocus(Qt::ActiveWindowFocusReason);
        }
    });
    discardQuestion_ = asked.sheet;
    discardQuestionQuits_ = quitting;
    asked.sheet->open();
}

void PostEditorView::publish() {
    if (!canSave()) {
        return;
    }
    const QString html = RichTextHTML::html(*editor_->document());
    // Refused here, before it is sent: a body the reader would cut or read as empty would reach
    // every reader that way.
    if (auto refusal = publishRefusal(html)) {
        messageText_ = std::move(refusal);
        sync();
        return;
    }
    isSaving_ = true;
    sync();
    // The state carries the post through even when this sheet is closed meanwhile.
    state_.createPost(title_->text().toStdString(), html.toStdString(), visibility_.toStdString(),
                      [self = QPointer<PostEditorView>(this)](std::optional<std::string> error) {
                          if (self.isNull()) {
                              return;
                          }
                          self->isSaving_ = false;
                          self->messageText_ =
                              error ? std::optional(QString::fromStdString(*error)) : std::nullopt;
                          self->sync();
                          if (!error) {
                              design::speakNotice(*self, QStringLiteral("Post published"));
                              Q_EMIT self->finished();
                          }
                      });
}

}  // namespace lexmoor::app::screens
