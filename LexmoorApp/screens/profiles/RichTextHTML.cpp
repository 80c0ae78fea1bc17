#include "screens/profiles/RichTextHTML.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

#include "design/TextStyle.h"
#include "model/Numeric.h"
#include "screens/profiles/PostBodyBounds.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostBodyWriter.h"
#include "screens/profiles/PostWords.h"

namespace lexmoor::app::screens::RichTextHTML {
namespace {

// QTextDocument keeps U+2029 and two noncharacters for its own block and frame structure; in
// inserted text they would split or corrupt the block.
QString documentSafe(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c == QChar::ParagraphSeparator) {
            c = QChar::LineSeparator;
        } else if (c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1) {
            c = QChar::ReplacementCharacter;
        }
    }
    return result;
}

double unit(double value) {
    return value <= 0 ? 0 : value >= 1 ? 1 : value;
}

PostBodyAlignment alignmentOf(const QTextBlockFormat& format) {
    if (!format.hasProperty(QTextFormat::BlockAlignment)) {
        return PostBodyAlignment::natural;
    }
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignJustify) {
        return PostBodyAlignment::justify;
    }
    if (alignment & Qt::AlignHCenter) {
        return PostBodyAlignment::center;
    }
    if (alignment & Qt::AlignRight) {
        return PostBodyAlignment::right;
    }
    return PostBodyAlignment::natural;
}

PostBodyRun runOf(const QTextCharFormat& format) {
    PostBodyRun run;
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        for (const QString& family : format.fontFamilies().toStringList()) {
            if (!family.isEmpty()) {
                run.family = family;
                break;
            }
        }
    } else if (format.hasProperty(QTextFormat::FontFamily)) {
        if (const QString family = format.stringProperty(QTextFormat::FontFamily);
            !family.isEmpty()) {
            run.family = family;
        }
    }
    run.size = pointSize(format);
    run.bold = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::Bold;
    run.italic = format.fontItalic();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QBrush brush = format.foreground();
        if (brush.style() != Qt::NoBrush && brush.color().isValid()) {
            const QColor colour = brush.color().toRgb();
            run.colour =
                PostBodyColour{colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF()};
        }
    }
    const auto underline = format.underlineStyle();
    // The spell checker's wave is the editor's, not the writer's.
    run.underline = (format.hasProperty(QTextFormat::TextUnderlineStyle) &&
                     underline != QTextCharFormat::NoUnderline &&
                     underline != QTextCharFormat::SpellCheckUnderline) ||
                    format.boolProperty(QTextFormat::FontUnderline);
    run.strikethrough = format.fontStrikeOut();
    switch (format.verticalAlignment()) {
        case QTextCharFormat::AlignSuperScript:
            run.baseline = PostBodyBaseline::super;
            break;
        case QTextCharFormat::AlignSubScript:
            run.baseline = PostBodyBaseline::sub;
            break;
        default:
            break;
    }
    if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        run.link = PostBodyWriter::httpsURL(format.anchorHref());
    }
    return run;
}

}  // namespace

std::optional<double> pointSize(const QTextCharFormat& format) {
    if (format.hasProperty(sizeProperty)) {
        const double points = format.doubleProperty(sizeProperty);
        if (std::isfinite(points)) {
            return points;
        }
    }
    if (format.hasProperty(QTextFormat::FontPixelSize)) {
        return format.intProperty(QTextFormat::FontPixelSize);
    }
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        return format.doubleProperty(QTextFormat::FontPointSize);
    }
    return std::nullopt;
}

void setPointSize(QTextCharFormat& format, double points) {
    if (!std::isfinite(points)) {
        return;
    }
    format.setProperty(sizeProperty, points);
    format.setProperty(QTextFormat::FontPixelSize,
                       std::max(1, clampedInteger<int>(std::round(points), 1)));
}

QTextCharFormat charFormat(const PostBodyRun& run) {
    QTextCharFormat format;
    if (run.family) {
        format.setFontFamilies(QStringList{*run.family});
    }
    if (run.size) {
        setPointSize(format, *run.size);
    }
    if (run.bold) {
        format.setFontWeight(QFont::Bold);
    }
    if (run.italic) {
        format.setFontItalic(true);
    }
    if (run.colour) {
        const PostBodyColour& c = *run.colour;
        if (!std::isnan(c.red) && !std::isnan(c.green) && !std::isnan(c.blue) &&
            !std::isnan(c.alpha)) {
            format.setForeground(
                QColor::fromRgbF(unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha)));
        }
    }
    if (run.underline) {
        format.setFontUnderline(true);
    }
    if (run.strikethrough) {
        format.setFontStrikeOut(true);
    }
    if (run.baseline == PostBodyBaseline::super) {
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (run.baseline == PostBodyBaseline::sub) {
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    if (run.link) {
        if (const auto link = PostBodyWriter::httpsURL(*run.link)) {
            format.setAnchor(true);
            format.setAnchorHref(*link);
        }
    }
    return format;
}

void insertPlainText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    cursor.insertText(documentSafe(text), format);
}

PostBody body(const QTextDocument& document) {
    PostBody result;
    if (document.isEmpty()) {
        return result;
    }
    const qreal indentWidth = document.indentWidth();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        PostBodyParagraph paragraph;
        paragraph.alignment = alignmentOf(format);
        paragraph.headIndent = format.leftMargin() + format.indent() * indentWidth;
        for (auto fragments = block.begin(); !fragments.atEnd(); ++fragments) {
            const QTextFragment fragment = fragments.fragment();
            if (!fragment.isValid()) {
                continue;
            }
            PostBodyRun run = runOf(fragment.charFormat());
            run.text = fragment.text();
            paragraph.append(std::move(run));
        }
        result.paragraphs.push_back(std::move(paragraph));
    }
    return result;
}

void fill(QTextDocument& document, const PostBody& whole) {
    // Every document that shows a body is filled here, so this one cut keeps the body view, the
    // card and a paste into the editor from laying out more than the main thread can afford.
    const PostBody body = PostBodyBounds::bounded(whole).body;
    document.clear();
    QTextCursor cursor(&document);
    // One edit block: outside one, every insertion lays the whole block out again to place the
    // cursor, which makes a body of many runs quadratic.
    cursor.beginEditBlock();
    bool first = true;
    bool allEmpty = true;
    for (const auto& paragraph : body.paragraphs) {
        QTextBlockFormat format;
        switch (paragraph.alignment) {
            case PostBodyAlignment::right:
                format.setAlignment(Qt::AlignRight);
                break;
            case PostBodyAlignment::center:
                format.setAlignment(Qt::AlignHCenter);
                break;
            case PostBodyAlignment::justify:
                format.setAlignment(Qt::AlignJustify);
                break;
            case PostBodyAlignment::natural:
                break;
        }
        if (paragraph.headIndent > 0 && std::isfinite(paragraph.headIndent)) {
            format.setLeftMargin(paragraph.headIndent);
        }
        if (first) {
            cursor.setBlockFormat(format);
            first = false;
        } else {
            cursor.insertBlock(format, QTextCharFormat());
        }
        for (const auto& run : paragraph.runs) {
            cursor.insertText(documentSafe(run.text), charFormat(run));
        }
        allEmpty = allEmpty && paragraph.isEmpty();
    }
    // A document whose only block is empty holds no text at all; a body of empty lines keeps
    // one line by ending in a second empty block, as typing a line break would.
    if (!body.paragraphs.empty() && allEmpty) {
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    cursor.endEditBlock();
}

std::unique_ptr<QTextDocument> document(const QString& html, QObject* parent) {
    auto result = std::make_unique<QTextDocument>(parent);
    result->setDefaultFont(design::font(design::TextStyle::body));
    result->setUndoRedoEnabled(false);
    fill(*result, PostBodyReader::read(html));
    return result;
}

QString html(const QTextDocument& document) {
    return PostBodyWriter::write(body(document));
}

PostBody cardText(const QString& html) {
    const PostBody read = PostBodyReader::read(html);
    PostBodyParagraph line;
    bool first = true;
    for (const auto& paragraph : read.paragraphs) {
        if (!first) {
            PostBodyRun lineBreak;
            lineBreak.text = QString(QChar(QChar::LineSeparator));
            line.append(std::move(lineBreak));
        }
        first = false;
        for (const auto& run : paragraph.runs) {
            PostBodyRun kept;
            kept.text = run.text;
            kept.size = run.size;
            kept.bold = run.bold;
            kept.italic = run.italic;
            kept.colour = run.colour;
            kept.underline = run.underline;
            kept.strikethrough = run.strikethrough;
            kept.link = run.link;
            line.append(std::move(kept));
        }
    }
    PostBody result;
    if (!line.isEmpty()) {
        result.paragraphs.push_back(std::move(line));
    }
    // Cut here already, so the card's word count never walks more than a body view shows.
    return PostBodyBounds::bounded(result).body;
}

Cut truncate(const PostBody& text, qsizetype words) {
    if (words < 1) {
        return {text, false};
    }
    // Paragraphs count as separated by one white-space character.
    QString whole;
    for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
        if (p > 0) {
            whole += QChar(QChar::LineSeparator);
        }
        whole += text.paragraphs[p].text();
    }
    const auto cutAt = PostWords::start(whole, words);
    if (!cutAt) {
        return {text, false};
    }
    Cut result{{}, true};
    qsizetype remaining = *cutAt;
    for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
        if (p > 0) {
            if (remaining == 0) {
                break;
            }
            --remaining;  // the separator
        }
        const auto& paragraph = text.paragraphs[p];
        PostBodyParagraph kept;
        kept.alignment = paragraph.alignment;
        kept.headIndent = paragraph.headIndent;
        for (const auto& run : paragraph.runs) {
            if (remaining == 0) {
                break;
            }
            PostBodyRun piece = run;
            piece.text = run.text.first(std::min(remaining, run.text.size()));
            remaining -= piece.text.size();
            kept.append(std::move(piece));
        }
        result.text.paragraphs.push_back(std::move(kept));
        if (remaining == 0) {
            break;
        }
    }
    return result;
}

QString preview(const QString& plain, qsizetype words) {
    return PostWords::preview(plain, words);
}

}  // namespace lexmoor::app::screens::RichTextHTML
