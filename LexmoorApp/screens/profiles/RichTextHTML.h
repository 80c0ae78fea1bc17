#pragma once

#include <QString>
#include <QTextFormat>
#include <memory>
#include <optional>

#include "screens/profiles/PostBody.h"

class QObject;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace lexmoor::app::screens::RichTextHTML {

// Post bodies between the editor's and the body view's QTextDocument and the fragment the
// service stores. Service text only ever reaches a document through PostBodyReader and fill():
// never through the toolkit's HTML import, which loads local files, data: URLs and stylesheets.

// The exact size of a run in points rides in this property; the font itself gets the nearest
// whole pixel size (the interface draws points as device-independent pixels).
inline constexpr int sizeProperty = QTextFormat::UserProperty + 0x0B0D;

// The body a document holds: blocks are paragraphs (a U+2028 stays inside one); head indent is
// the left margin plus the indent levels; bold is a weight of at least QFont::Bold; links are
// anchors to web addresses. A document without text is the empty body.
PostBody body(const QTextDocument& document);
// Replaces the document's content with the body, cut to the bounds of what is laid out
// (PostBodyBounds). Adds no resource, image or stylesheet.
void fill(QTextDocument& document, const PostBody& body);
// A body's fragment read into a new document in the body text style, for the body view.
std::unique_ptr<QTextDocument> document(const QString& html, QObject* parent = nullptr);
// The fragment for the document's content.
QString html(const QTextDocument& document);

// A run's format as the document mapping writes it, and the size it reads back.
QTextCharFormat charFormat(const PostBodyRun& run);
std::optional<double> pointSize(const QTextCharFormat& format);
void setPointSize(QTextCharFormat& format, double points);
// Inserts plain text (a paste, a test's text) at the cursor: CR, LF and CR LF start paragraphs;
// the characters a document keeps for its own structure become a line separator or U+FFFD.
void insertPlainText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

// A card's preview: one paragraph whose runs keep only size, bold, italic, colour, underline,
// strikethrough and link; paragraph breaks become line separators; cut to the bounds of what
// is laid out (PostBodyBounds). A body without text gives the empty body.
PostBody cardText(const QString& html);

struct Cut {
    PostBody text;
    bool cut = false;
};
// The text up to, not including, the first character of word `words + 1` (the whitespace after
// the last kept word stays); whole and not cut when it has no more words or the limit is
// below 1.
Cut truncate(const PostBody& text, qsizetype words);

// A plain excerpt cut to `words`: whole when it has that many words or fewer; else its first
// words, trimmed, followed by "…".
QString preview(const QString& plain, qsizetype words);

}  // namespace lexmoor::app::screens::RichTextHTML
