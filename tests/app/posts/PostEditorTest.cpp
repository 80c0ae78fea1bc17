#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "app/AppStateHarness.h"
#include "app/design/DesignTestSupport.h"
#include "app/posts/PostTestSupport.h"
#include "app/support/Grab.h"
#include "community/RemoteImageLoader.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/GlassSwitch.h"
#include "design/Theme.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostBodyWriter.h"
#include "screens/profiles/PostEditorView.h"
#include "screens/profiles/RichTextHTML.h"
#include "shell/AppState.h"
#include "support/StandInService.h"

namespace lexmoor::testing {
namespace {

using app::screens::PostEditorView;

struct OpenEditor {
    explicit OpenEditor(StandInFixture& ground)
        : sheet(PostEditorView::present(ground.state(), nullptr)),
          editor(*sheet->findChild<PostEditorView*>()) {
        sheet->setAttribute(Qt::WA_DontShowOnScreen);
        QCoreApplication::processEvents();
    }
    ~OpenEditor() { delete sheet.data(); }

    // Types into the body as the writer would.
    void type(const QString& text) {
        editor.editor().setFocus();
        QTest::keyClicks(&editor.editor(), text);
    }
    // Selects characters [from, to) of the body.
    void select(int from, int to) {
        QTextCursor cursor(editor.editor().document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.editor().setTextCursor(cursor);
    }
    void title(const QString& text) { QTest::keyClicks(&editor.titleField(), text); }

    QPointer<app::design::BrandedSheet> sheet;
    PostEditorView& editor;
};

QColor shownColour(const QLabel& label) {
    return label.palette().color(label.foregroundRole());
}

std::optional<std::string> storedBody(StandInFixture& ground, const std::string& title) {
    return ground.serviceText("SELECT body FROM posts WHERE title = ?;", {SQLValue::text(title)});
}

TEST(PostEditor, AFreshSheetShowsItsTextsAndCannotPublish) {
    StandInFixture ground;
    OpenEditor open(ground);
    EXPECT_EQ(open.sheet->size(), QSize(900, 720));
    QStringList texts;
    for (const QLabel* label : open.sheet->header().findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("New post"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Flash fiction up to 1500 words.")));
    EXPECT_EQ(open.editor.titleField().placeholderText(), QStringLiteral("Title"));
    EXPECT_EQ(open.editor.counterLabel().text(), QStringLiteral("0 / 1500 words"));
    EXPECT_EQ(shownColour(open.editor.counterLabel()),
              app::design::Theme::secondaryText(open.editor.palette()));
    EXPECT_TRUE(open.editor.publicToggle().isChecked());
    EXPECT_FALSE(open.editor.publishButton().isEnabled());
    EXPECT_GE(open.editor.editor().parentWidget()->minimumHeight(), 360);
}

// Each toolbar action on "beta" of "alpha beta", then three together: the stand-in stores the
// fragment exactly.
TEST(PostEditor, EveryToolbarActionReachesTheStoredFragment) {
    StandInFixture ground;
    using Action = std::function<void(PostEditorView&)>;
    struct Case {
        const char* name;
        Action action;
        std::string fragment;
    };
    const Case cases[] = {
        {"family", [](PostEditorView& e) { e.setFamily(QStringLiteral("DejaVu Serif")); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Serif'; font-size: 13px">beta</span></p>)"},
        {"size", [](PostEditorView& e) { e.setSize(20); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 20px">beta</span></p>)"},
        {"bold", [](PostEditorView& e) { e.toggleBold(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; font-weight: bold">beta</span></p>)"},
        {"italic", [](PostEditorView& e) { e.toggleItalic(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; font-style: italic">beta</span></p>)"},
        {"colour", [](PostEditorView& e) { e.setColour(QColor(0xd7, 0x26, 0x1e)); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; color: #d7261e">beta</span></p>)"},
        {"underline", [](PostEditorView& e) { e.toggleUnderline(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; text-decoration: underline">beta</span></p>)"},
        {"strikethrough", [](PostEditorView& e) { e.toggleStrikethrough(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; text-decoration: line-through">beta</span></p>)"},
        {"superscript", [](PostEditorView& e) { e.toggleSuperscript(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; vertical-align: super">beta</span></p>)"},
        {"subscript", [](PostEditorView& e) { e.toggleSubscript(); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><span style="font-family: 'DejaVu Sans'; font-size: 13px; vertical-align: sub">beta</span></p>)"},
        {"link", [](PostEditorView& e) { e.setLink(QStringLiteral("https://example.com/a")); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><a href="https://example.com/a"><span style="font-family: 'DejaVu Sans'; font-size: 13px">beta</span></a></p>)"},
        {"align left", [](PostEditorView& e) { e.setAlignment(Qt::AlignLeft); },
         R"(<p><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"centre", [](PostEditorView& e) { e.setAlignment(Qt::AlignHCenter); },
         R"(<p style="text-align: center"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"align right", [](PostEditorView& e) { e.setAlignment(Qt::AlignRight); },
         R"(<p style="text-align: right"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"justify", [](PostEditorView& e) { e.setAlignment(Qt::AlignJustify); },
         R"(<p style="text-align: justify"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"indent", [](PostEditorView& e) { e.indent(); },
         R"(<p style="margin-left: 40px"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"indent, outdent",
         [](PostEditorView& e) {
             e.indent();
             e.indent();
             e.outdent();
         },
         R"(<p style="margin-left: 40px"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha beta</span></p>)"},
        {"bold, link, centre",
         [](PostEditorView& e) {
             e.toggleBold();
             e.setLink(QStringLiteral("https://example.com/b"));
             e.setAlignment(Qt::AlignHCenter);
         },
         R"(<p style="text-align: center"><span style="font-family: 'DejaVu Sans'; font-size: 13px">alpha </span><a href="https://example.com/b"><span style="font-family: 'DejaVu Sans'; font-size: 13px; font-weight: bold">beta</span></a></p>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor open(ground);
        open.title(QString::fromLatin1(c.name));
        open.type(QStringLiteral("alpha beta"));
        open.select(6, 10);
        c.action(open.editor);
        ASSERT_TRUE(open.editor.publishButton().isEnabled());
        open.editor.publishButton().click();
        ground.settle();
        const auto stored = storedBody(ground, c.name);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, c.fragment);
        EXPECT_TRUE(open.sheet.isNull() || !open.sheet->isVisible()) << "success closes it";
    }
}

// Ctrl+B, Ctrl+I and Ctrl+U in the body do what B, I and U of the toolbar do: on the selection,
// or on what is typed next without one; they type nothing themselves.
TEST(PostEditor, FormattingKeysToggleAsTheToolbarButtonsDo) {
    StandInFixture ground;
    const struct {
        Qt::Key key;
        bool (*on)(const QTextCharFormat&);
    } cases[] = {
        {Qt::Key_B, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, [](const QTextCharFormat& f) { return f.fontItalic(); }},
        {Qt::Key_U, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        OpenEditor open(ground);
        app::screens::PostTextEdit& body = open.editor.editor();
        open.type(QStringLiteral("alpha beta"));
        // The format of the character before `position`.
        const auto formattedAt = [&](int position) {
            QTextCursor probe(body.document());
            probe.setPosition(position);
            return c.on(probe.charFormat());
        };
        open.select(6, 10);
        QTest::keyClick(&body, c.key, Qt::ControlModifier);
        EXPECT_EQ(body.toPlainText(), QStringLiteral("alpha beta"));
        EXPECT_TRUE(formattedAt(8));
        EXPECT_FALSE(formattedAt(3));
        QTest::keyClick(&body, c.key, Qt::ControlModifier);
        EXPECT_FALSE(formattedAt(8));

        body.moveCursor(QTextCursor::End);
        QTest::keyClick(&body, c.key, Qt::ControlModifier);
        QTest::keyClicks(&body, QStringLiteral(" gamma"));
        EXPECT_EQ(body.toPlainText(), QStringLiteral("alpha beta gamma"));
        EXPECT_TRUE(formattedAt(16));
        EXPECT_FALSE(formattedAt(10));
    }
}

// The formatting toolbar is one Tab stop between the title and the body, a tool bar named
// "Formatting" to a screen reader: Tab lands on its first control, then on the one last used;
// Left and Right walk its controls from left to right (the font's text first lets its caret
// reach its edge), Home and End go to its ends. Each control is named by its tooltip's words; a
// button pressed by the keys formats the selection and gives the focus back to the text.
TEST(PostEditor, TheToolbarIsOneTabStopWalkedByTheArrows) {
    StandInFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        SCOPED_TRACE(scheme == app::design::ColorScheme::dark ? "dark" : "light");
        ScopedApplicationScheme applied(scheme);
        QPointer<app::design::BrandedSheet> sheet =
            PostEditorView::present(ground.state(), nullptr);
        auto& editor = *sheet->findChild<PostEditorView*>();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        app::screens::PostTextEdit& body = editor.editor();
        body.setFocus();
        QTest::keyClicks(&body, QStringLiteral("alpha beta"));

        auto* toolbar = sheet->findChild<QWidget*>(QStringLiteral("postEditorToolbar"));
        ASSERT_NE(toolbar, nullptr);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(toolbar);
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->role(), QAccessible::ToolBar);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Formatting"));

        // Its controls from left to right: the two pickers and the buttons.
        std::vector<QWidget*> controls;
        for (QWidget* widget : toolbar->findChildren<QWidget*>()) {
            if ((qobject_cast<QToolButton*>(widget) != nullptr ||
                 qobject_cast<QComboBox*>(widget) != nullptr) &&
                widget->isVisibleTo(toolbar)) {
                controls.push_back(widget);
            }
        }
        std::sort(controls.begin(), controls.end(), [toolbar](QWidget* one, QWidget* other) {
            return one->mapTo(toolbar, QPoint()).x() < other->mapTo(toolbar, QPoint()).x();
        });
        ASSERT_EQ(controls.size(), 16u);
        ASSERT_EQ(controls.front(), &editor.familyPicker());

        // One Tab stop, on the first control, between the title and the body, both ways.
        tabTo(editor.titleField());
        QTest::keyClick(&editor.titleField(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls.front());
        EXPECT_EQ(tabStopsIn(*toolbar).size(), 1u);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(body.hasFocus());
        QTest::keyClick(&body, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), controls.front());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_TRUE(editor.titleField().hasFocus());
        QTest::keyClick(&editor.titleField(), Qt::Key_Tab);

        // Right walks every control in reading order, then stays at the end; Left walks back.
        std::vector<QWidget*> met{QApplication::focusWidget()};
        for (std::size_t press = 1; press < controls.size() + 2; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            if (QApplication::focusWidget() != met.back()) {
                met.push_back(QApplication::focusWidget());
            }
        }
        EXPECT_EQ(met, controls) << "Right does not walk the toolbar from left to right";
        EXPECT_EQ(tabStopsIn(*toolbar).size(), 1u);
        for (QWidget* control : controls) {
            const QString name = control->accessibleName();
            SCOPED_TRACE(describeControl(*control));
            EXPECT_FALSE(name.isEmpty());
            if (qobject_cast<QToolButton*>(control) != nullptr) {
                // The tooltip is rich text: its words come after the paragraph's tag.
                EXPECT_TRUE(control->toolTip().contains(QLatin1Char('>') + name.toHtmlEscaped()))
                    << name.toStdString() << " / " << control->toolTip().toStdString();
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), controls[controls.size() - 2]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        EXPECT_EQ(QApplication::focusWidget(), controls.front());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), controls.front());
        // The font's caret goes to the end of its text first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(QApplication::focusWidget(), controls.front());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        EXPECT_EQ(QApplication::focusWidget(), controls.back());
        // The size picker keeps its size: Home and End walk the toolbar there.
        const int size = editor.sizePicker().currentIndex();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), &editor.sizePicker());
        QTest::keyClick(&editor.sizePicker(), Qt::Key_End);
        EXPECT_EQ(QApplication::focusWidget(), controls.back());
        EXPECT_EQ(editor.sizePicker().currentIndex(), size);
        // In the font's own text the arrows move the caret, and walk on from its edge: selected
        // whole, as the keys leave it, Right walks on; at the toolbar's start Left is the text's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        ASSERT_EQ(QApplication::focusWidget(), &editor.familyPicker());
        QLineEdit& family = *editor.familyPicker().lineEdit();
        EXPECT_EQ(family.selectedText(), family.text());
        QTest::keyClick(&editor.familyPicker(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), &editor.familyPicker());
        EXPECT_FALSE(family.hasSelectedText());
        QTest::keyClick(&editor.familyPicker(), Qt::Key_End);
        QTest::keyClick(&editor.familyPicker(), Qt::Key_Left);
        EXPECT_EQ(QApplication::focusWidget(), &editor.familyPicker());
        EXPECT_EQ(family.cursorPosition(), family.text().size() - 1);
        QTest::keyClick(&editor.familyPicker(), Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), &editor.familyPicker());
        QTest::keyClick(&editor.familyPicker(), Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), &editor.sizePicker());

        // Bold, walked to, ringed, pressed by Space: the selection turns bold, the keys go
        // back to the text, and Tab comes back to Bold from either side.
        auto* bold = qobject_cast<QToolButton*>(controls[2]);
        ASSERT_NE(bold, nullptr);
        ASSERT_EQ(bold->accessibleName(), QStringLiteral("Bold"));
        QTextCursor words(body.document());
        words.setPosition(6);
        words.setPosition(10, QTextCursor::KeepAnchor);
        body.setTextCursor(words);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        ASSERT_EQ(QApplication::focusWidget(), bold);
        EXPECT_TRUE(app::design::showsFocusRing(*bold));
        const QString schemeName = scheme == app::design::ColorScheme::dark
                                       ? QStringLiteral("dark")
                                       : QStringLiteral("light");
        saveArtifact(renderOpaque(*sheet),
                     QStringLiteral("posts-editor-toolbar-ringed-") + schemeName);
        // The sheet over a 1280 x 800 and a 1366 x 768 window, as a laptop shows it.
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768)}) {
            QImage screen(size, QImage::Format_ARGB32_Premultiplied);
            screen.fill(sheet->palette().color(QPalette::Window).darker(115));
            {
                QPainter painter(&screen);
                painter.drawImage(QPoint((screen.width() - sheet->width()) / 2,
                                         std::max(0, (screen.height() - sheet->height()) / 2)),
                                  renderOpaque(*sheet));
            }
            saveArtifact(screen, QStringLiteral("posts-editor-toolbar-ringed-%1x%2-%3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(schemeName));
        }
        QTest::keyClick(bold, Qt::Key_Space);
        EXPECT_TRUE(body.hasFocus());
        QTextCursor probe(body.document());
        probe.setPosition(8);
        EXPECT_GE(probe.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(body.toPlainText(), QStringLiteral("alpha beta"));
        QTest::keyClick(&body, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), bold);
        QTest::keyClick(bold, Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), bold);

        // A button clicked is the last used too.
        auto* italic = qobject_cast<QToolButton*>(controls[3]);
        ASSERT_NE(italic, nullptr);
        body.setFocus();
        QTest::mouseClick(italic, Qt::LeftButton);
        EXPECT_TRUE(body.hasFocus());
        QTest::keyClick(&body, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), italic);
        EXPECT_EQ(tabStopsIn(*toolbar).size(), 1u);
        delete sheet.data();
    }
}

// 1500 words of 18 letters, one a paragraph, every letter in a colour other than its
// neighbours' and in a named family and size: well within the word, line and character limits,
// but its fragment is larger than the reader reads.
app::screens::PostBody everyCharacterColoured() {
    app::screens::PostBody body;
    for (int word = 0; word < 1500; ++word) {
        auto& paragraph = body.paragraphs.emplace_back();
        for (int letter = 0; letter < 18; ++letter) {
            app::screens::PostBodyRun run;
            run.text = QString(QChar(u'a' + letter));
            run.family = QStringLiteral("DejaVu Sans");
            run.size = 14;
            run.colour = app::screens::PostBodyColour{letter % 2 == 0 ? 1.0 : 0.0, 0, 0, 1};
            paragraph.append(std::move(run));
        }
    }
    return body;
}

QString wordsOf(int count) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
        list << QStringLiteral("w");
    }
    return list.join(QLatin1Char(' '));
}

TEST(PostEditor, FifteenHundredWordsPublishAndOneMoreDoesNot) {
    StandInFixture ground;
    OpenEditor open(ground);
    open.title(QStringLiteral("Long"));
    QTextCursor cursor(open.editor.editor().document());
    app::screens::RichTextHTML::insertPlainText(cursor, wordsOf(1500),
                                                app::screens::PostTextEdit::baseFormat());
    EXPECT_EQ(open.editor.counterLabel().text(), QStringLiteral("1500 / 1500 words"));
    EXPECT_TRUE(open.editor.publishButton().isEnabled());
    EXPECT_EQ(shownColour(open.editor.counterLabel()),
              app::design::Theme::secondaryText(open.editor.palette()));
    cursor.insertText(QStringLiteral(" w"));
    EXPECT_EQ(open.editor.counterLabel().text(), QStringLiteral("1501 / 1500 words"));
    EXPECT_FALSE(open.editor.publishButton().isEnabled());
    EXPECT_EQ(shownColour(open.editor.counterLabel()), app::design::Theme::errorRed());
}

// Texts at the limits of what the reader reads whole and a body view shows whole: each is
// either published and read back as written, or refused before it is sent with a message;
// never published to read back empty or cut.
TEST(PostEditor, TextsAtTheLimitsRoundTripOrAreRefused) {
    using app::screens::PostBody;
    using app::screens::PostBodyBounds;
    using app::screens::PostBodyReader;
    using app::screens::PostBodyRun;
    const auto text = [](const QString& whole) {
        PostBodyRun run;
        run.text = whole;
        PostBody body;
        body.paragraphs.emplace_back().append(std::move(run));
        return body;
    };
    const qsizetype bytes = static_cast<qsizetype>(PostBodyReader::maximumBytes);
    const QString wordsToTheCharacterLimit =
        (QString(39, u'c') + u' ').repeated(PostBodyBounds::maximumCharacters / 40);
    struct Case {
        const char* name;
        PostBody body;
        bool published;
    };
    const Case cases[] = {
        {"a fragment of exactly the size limit, one word", text(QString(bytes - 7, u'a')), false},
        {"one byte past the size limit", text(QString(bytes - 6, u'a')), false},
        {"less-than signs written four times as long", text(QString(bytes / 2, u'<')), false},
        {"ampersands in words", text(QStringLiteral("&&&& ").repeated(bytes / 20)), false},
        {"every character in its own colour", everyCharacterColoured(), false},
        {"runs past the reader's limit",
         [] {
             PostBody body;
             auto& paragraph = body.paragraphs.emplace_back();
             for (std::size_t i = 0; i <= PostBodyReader::maximumRuns; ++i) {
                 PostBodyRun run;
                 run.text = QStringLiteral("r");
                 run.bold = i % 2 == 0;
                 paragraph.runs.push_back(run);
             }
             return body;
         }(),
         false},
        {"line breaks at the limit",
         text(QStringLiteral("first") +
              QString(PostBodyBounds::maximumLines, QChar::LineSeparator) + QStringLiteral("last")),
         true},
        {"one line break past",
         text(QString(PostBodyBounds::maximumLines + 1, QChar::LineSeparator)), false},
        {"a word at the limit", text(QString(PostBodyBounds::maximumUnbreakable, u'w')), true},
        {"a word one past", text(QString(PostBodyBounds::maximumUnbreakable + 1, u'w')), false},
        {"characters at the limit", text(wordsToTheCharacterLimit), true},
        {"one character past", text(wordsToTheCharacterLimit + u'c'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fragment = app::screens::PostBodyWriter::write(c.body);
        const auto refusal = PostEditorView::publishRefusal(fragment);
        if (!c.published) {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_FALSE(refusal->isEmpty());
            continue;
        }
        EXPECT_EQ(refusal, std::nullopt);
        const PostBody read = PostBodyReader::read(fragment);
        EXPECT_EQ(read, c.body);
        EXPECT_EQ(app::screens::PostBodyWriter::write(read), fragment);
    }
}

// Through the sheet: a refused body stays, with the message, and nothing reaches the service;
// the body at the limit is stored as written.
TEST(PostEditor, PublishRefusesABodyTheReaderWouldReadEmpty) {
    StandInFixture ground;
    struct Case {
        const char* name;
        app::screens::PostBody body;
        bool published;
    };
    const Case cases[] = {
        {"Coloured", everyCharacterColoured(), false},
        {"Lines",
         [] {
             app::screens::PostBodyRun run;
             run.text = QStringLiteral("first") +
                        QString(app::screens::PostBodyBounds::maximumLines, QChar::LineSeparator) +
                        QStringLiteral("last");
             app::screens::PostBody body;
             body.paragraphs.emplace_back().append(std::move(run));
             return body;
         }(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor open(ground);
        open.title(QString::fromLatin1(c.name));
        app::screens::RichTextHTML::fill(*open.editor.editor().document(), c.body);
        const QString fragment = app::screens::RichTextHTML::html(*open.editor.editor().document());
        ASSERT_EQ(fragment, app::screens::PostBodyWriter::write(c.body));
        ASSERT_TRUE(open.editor.publishButton().isEnabled());
        open.editor.publishButton().click();
        ground.settle();
        const auto stored = storedBody(ground, c.name);
        if (c.published) {
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, fragment.toStdString());
            EXPECT_EQ(app::screens::PostBodyReader::read(*stored), c.body);
            continue;
        }
        EXPECT_FALSE(stored.has_value());
        ASSERT_FALSE(open.sheet.isNull());
        EXPECT_TRUE(open.sheet->isVisible());
        EXPECT_EQ(open.editor.messageLabel().text(),
                  PostEditorView::publishRefusal(fragment).value_or(QStringLiteral("(none)")));
        EXPECT_TRUE(open.editor.messageLabel().isVisibleTo(&open.editor));
        EXPECT_FALSE(open.editor.isSaving());
        EXPECT_TRUE(open.editor.publishButton().isEnabled());
        EXPECT_EQ(app::screens::RichTextHTML::html(*open.editor.editor().document()), fragment)
            << "nothing typed is lost";
    }
}

TEST(PostEditor, PublicOffStoresAPrivatePost) {
    StandInFixture ground;
    OpenEditor open(ground);
    open.title(QStringLiteral("Hidden"));
    open.type(QStringLiteral("secret words"));
    open.editor.publicToggle().glassSwitch().click();
    EXPECT_EQ(open.editor.visibility(), QStringLiteral("private"));
    open.editor.publishButton().click();
    ground.settle();
    EXPECT_EQ(ground.serviceText("SELECT visibility FROM posts WHERE title = 'Hidden';"),
              "private");
}

// Cancel while the publish is on its way closes the sheet; the post is still made.
TEST(PostEditor, CancelDuringAHeldPublishClosesTheSheetAndThePostIsStored) {
    StandInFixture ground;
    OpenEditor open(ground);
    open.title(QStringLiteral("Held"));
    open.type(QStringLiteral("on its way"));
    auto held = ground.standIn().holdNext("POST", "/v1/me/posts");
    open.editor.publishButton().click();
    ASSERT_TRUE(held->waitUntilArrived());
    ground.processEvents();
    EXPECT_TRUE(open.editor.isSaving());
    EXPECT_FALSE(open.editor.publishButton().isEnabled());
    EXPECT_TRUE(open.editor.titleField().isEnabled());
    open.editor.cancelButton().click();
    EXPECT_FALSE(open.sheet->isVisible());
    ground.processEvents();
    held->release();
    ground.settle();
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM posts WHERE title = 'Held';"), 1);
}

TEST(PostEditor, AFailedPublishKeepsEverythingAndShowsTheMessage) {
    StandInFixture ground;
    OpenEditor open(ground);
    open.title(QStringLiteral("Again"));
    open.type(QStringLiteral("keep me"));
    ground.standIn().failNext("POST", "/v1/me/posts", 500, "boom", "Posting is down.");
    open.editor.publishButton().click();
    ground.settle();
    ASSERT_FALSE(open.sheet.isNull());
    EXPECT_TRUE(open.sheet->isVisible());
    EXPECT_EQ(open.editor.messageLabel().text(), QStringLiteral("Posting is down."));
    EXPECT_TRUE(open.editor.messageLabel().isVisibleTo(&open.editor));
    EXPECT_EQ(open.editor.titleField().text(), QStringLiteral("Again"));
    EXPECT_EQ(open.editor.editor().toPlainText(), QStringLiteral("keep me"));
    EXPECT_TRUE(open.editor.publishButton().isEnabled());
    EXPECT_EQ(ground.serviceCount("SELECT COUNT(*) FROM posts;"), 0);
}

TEST(PostEditor, PastedHTMLBringsOnlyItsText) {
    StandInFixture ground;
    OpenEditor open(ground);
    auto* mime = new QMimeData();
    mime->setHtml(
        QStringLiteral("<p>Hi <img src=\"file:///etc/passwd\">"
                       "<a href=\"javascript:alert(1)\">there</a></p>"));
    QApplication::clipboard()->setMimeData(mime);
    open.editor.editor().setFocus();
    open.editor.editor().paste();
    EXPECT_EQ(open.editor.editor().toPlainText(), QStringLiteral("Hi there"));
    QTextCursor cursor(open.editor.editor().document());
    cursor.setPosition(5);
    EXPECT_FALSE(cursor.charFormat().isAnchor());
    EXPECT_EQ(open.editor.editor().resourceRequestsForTesting(), 0);
    EXPECT_EQ(app::community::RemoteImageLoader::shared().inFlightCount(), 0u);

    auto* files = new QMimeData();
    files->setUrls({QUrl(QStringLiteral("file:///etc/passwd"))});
    QApplication::clipboard()->setMimeData(files);
    open.editor.editor().paste();
    EXPECT_EQ(open.editor.editor().toPlainText(), QStringLiteral("Hi there"));
}

// A browser's link carries its text beside a URL list: pasted or dropped, it becomes a link.
// Only a list holding something other than a web address (a file manager's) is refused.
TEST(PostEditor, WebLinksArePastedAsLinksAndFileListsRefused) {
    StandInFixture ground;
    struct Case {
        const char* name;
        QString text;  // empty: none
        QList<QUrl> urls;
        QString shown;
        QStringList hrefs;
    };
    const Case cases[] = {
        {"a link with its text",
         QStringLiteral("Harbour notes"),
         {QUrl(QStringLiteral("https://example.com/harbour"))},
         QStringLiteral("Harbour notes"),
         {QStringLiteral("https://example.com/harbour")}},
        {"two addresses",
         QString(),
         {QUrl(QStringLiteral("https://example.com/a")), QUrl(QStringLiteral("http://x.org/b"))},
         QStringLiteral("https://example.com/a\nhttp://x.org/b"),
         {QStringLiteral("https://example.com/a"), QStringLiteral("http://x.org/b")}},
        {"text with a file list",
         QStringLiteral("/etc/passwd"),
         {QUrl(QStringLiteral("file:///etc/passwd"))},
         QString(),
         {}},
        {"a web and a file address",
         QString(),
         {QUrl(QStringLiteral("https://example.com/a")), QUrl(QStringLiteral("file:///etc/hosts"))},
         QString(),
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        OpenEditor open(ground);
        for (const bool drop : {false, true}) {
            SCOPED_TRACE(drop ? "drop" : "paste");
            open.editor.editor().clear();
            auto* mime = new QMimeData();
            if (!row.text.isEmpty()) {
                mime->setText(row.text);
            }
            mime->setUrls(row.urls);
            if (drop) {
                // As a drag arrives: Qt takes a drop only after the drag entered the widget.
                QWidget* viewport = open.editor.editor().viewport();
                QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &enter);
                QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton,
                                    Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &move);
                QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton,
                                 Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &event);
                delete mime;
            } else {
                QApplication::clipboard()->setMimeData(mime);
                open.editor.editor().paste();
            }
            EXPECT_EQ(open.editor.editor().toPlainText(), row.shown);
            QStringList hrefs;
            for (QTextBlock block = open.editor.editor().document()->begin(); block.isValid();
                 block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    if (it.fragment().charFormat().isAnchor()) {
                        hrefs.append(it.fragment().charFormat().anchorHref());
                    }
                }
            }
            EXPECT_EQ(hrefs, row.hrefs);
        }
    }
}

TEST(PostEditor, Pictures) {
    StandInFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        OpenEditor open(ground);
        open.title(QStringLiteral("The lighthouse keeper"));
        open.type(QStringLiteral("Every night she climbed the steps. "));
        open.editor.toggleBold();
        open.type(QStringLiteral("Ninety-one of them."));
        open.editor.toggleBold();
        ground.standIn().failNext("POST", "/v1/me/posts", 500, "boom", "Posting is down.");
        open.editor.publishButton().click();
        ground.settle();
        const QImage picture = grab(*open.sheet, {900, 720});
        saveArtifact(picture, scheme == app::design::ColorScheme::light
                                  ? QStringLiteral("posts-editor-light")
                                  : QStringLiteral("posts-editor-dark"));
    }
    QApplication::setPalette(app::design::lightPalette());
}

TEST(PostEditor, PicturesAfterPastingABrowsersLink) {
    StandInFixture ground;
    for (const auto scheme : {app::design::ColorScheme::light, app::design::ColorScheme::dark}) {
        QApplication::setPalette(app::design::paletteFor(scheme));
        OpenEditor open(ground);
        open.title(QStringLiteral("Harbour notes"));
        open.type(QStringLiteral("The chart I keep coming back to: "));
        auto* mime = new QMimeData();
        mime->setText(QStringLiteral("The harbour at low tide"));
        mime->setUrls({QUrl(QStringLiteral("https://example.com/harbour"))});
        QApplication::clipboard()->setMimeData(mime);
        open.editor.editor().paste();
        open.type(QStringLiteral(" and its soundings."));
        saveArtifact(grab(*open.sheet, {900, 720}),
                     scheme == app::design::ColorScheme::light
                         ? QStringLiteral("posts-editor-pasted-link-light")
                         : QStringLiteral("posts-editor-pasted-link-dark"));
    }
    QApplication::setPalette(app::design::lightPalette());
}

}  // namespace
}  // namespace lexmoor::testing
