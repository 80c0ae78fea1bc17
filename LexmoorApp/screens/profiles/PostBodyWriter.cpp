#include "screens/profiles/PostBodyWriter.h"

#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>

#include "community/WebURL.h"

namespace lexmoor::app::screens {
namespace {

QString fixed(double value, int decimals) {
    // Large enough for any double in fixed notation (309 digits before the point).
    std::array<char, 400> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc{}) {
        return {};
    }
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

QString integerText(int value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// Component times 255, halves away from zero, kept to 0...255.
int byteComponent(double component) {
    const double scaled = std::round(component * 255.0);
    return scaled <= 0 ? 0 : scaled >= 255 ? 255 : static_cast<int>(scaled);
}

QString hexByte(int value) {
    static constexpr char digits[] = "0123456789abcdef";
    const char pair[] = {digits[value / 16], digits[value % 16]};
    return QString::fromLatin1(pair, 2);
}

// The paragraphs as the writer sees them: a CR, an LF or a CR LF inside a paragraph's text
// starts a new paragraph with the same style, as a typed line break would.
std::vector<PostBodyParagraph> splitAtBreaks(const PostBody& body) {
    std::vector<PostBodyParagraph> result;
    for (const auto& paragraph : body.paragraphs) {
        PostBodyParagraph current;
        current.alignment = paragraph.alignment;
        current.headIndent = paragraph.headIndent;
        bool afterCarriageReturn = false;
        for (const auto& run : paragraph.runs) {
            PostBodyRun piece = run;
            piece.text.clear();
            for (const QChar c : run.text) {
                if (c == u'\n' && afterCarriageReturn) {
                    afterCarriageReturn = false;
                    continue;
                }
                afterCarriageReturn = c == u'\r';
                if (c == u'\r' || c == u'\n') {
                    current.append(piece);
                    piece.text.clear();
                    result.push_back(std::move(current));
                    current = PostBodyParagraph{};
                    current.alignment = paragraph.alignment;
                    current.headIndent = paragraph.headIndent;
                    continue;
                }
                piece.text += c;
            }
            current.append(std::move(piece));
        }
        result.push_back(std::move(current));
    }
    return result;
}

QString paragraphStyles(const PostBodyParagraph& paragraph) {
    QStringList styles;
    switch (paragraph.alignment) {
        case PostBodyAlignment::right:
            styles << QStringLiteral("text-align: right");
            break;
        case PostBodyAlignment::center:
            styles << QStringLiteral("text-align: center");
            break;
        case PostBodyAlignment::justify:
            styles << QStringLiteral("text-align: justify");
            break;
        case PostBodyAlignment::natural:
            break;
    }
    if (paragraph.headIndent > 0 && std::isfinite(paragraph.headIndent)) {
        styles << QStringLiteral("margin-left: ") + fixed(std::trunc(paragraph.headIndent), 0) +
                      QStringLiteral("px");
    }
    return styles.join(QStringLiteral("; "));
}

QString runHTML(const PostBodyRun& run) {
    QStringList styles;
    if (run.family) {
        styles << QStringLiteral("font-family: '") + PostBodyWriter::sanitisedFamily(*run.family) +
                      QStringLiteral("'");
    }
    if (run.size) {
        if (const QString size = PostBodyWriter::trimmed(*run.size); !size.isEmpty()) {
            styles << QStringLiteral("font-size: ") + size + QStringLiteral("px");
        }
    }
    if (run.bold) {
        styles << QStringLiteral("font-weight: bold");
    }
    if (run.italic) {
        styles << QStringLiteral("font-style: italic");
    }
    if (run.colour) {
        if (const auto colour = PostBodyWriter::cssColor(*run.colour)) {
            styles << QStringLiteral("color: ") + *colour;
        }
    }
    QStringList decorations;
    if (run.underline) {
        decorations << QStringLiteral("underline");
    }
    if (run.strikethrough) {
        decorations << QStringLiteral("line-through");
    }
    if (!decorations.isEmpty()) {
        styles << QStringLiteral("text-decoration: ") + decorations.join(u' ');
    }
    if (run.baseline == PostBodyBaseline::super) {
        styles << QStringLiteral("vertical-align: super");
    } else if (run.baseline == PostBodyBaseline::sub) {
        styles << QStringLiteral("vertical-align: sub");
    }

    const std::optional<QString> link =
        run.link ? PostBodyWriter::httpsURL(*run.link) : std::nullopt;
    QString result;
    if (link) {
        result +=
            QStringLiteral("<a href=\"") + PostBodyWriter::escaped(*link) + QStringLiteral("\">");
    }
    if (!styles.isEmpty()) {
        result += QStringLiteral("<span style=\"") + styles.join(QStringLiteral("; ")) +
                  QStringLiteral("\">");
    }
    result += PostBodyWriter::escaped(run.text);
    if (!styles.isEmpty()) {
        result += QStringLiteral("</span>");
    }
    if (link) {
        result += QStringLiteral("</a>");
    }
    return result;
}

}  // namespace

QString PostBodyWriter::escaped(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case u'&':
                result += QStringLiteral("&amp;");
                break;
            case u'<':
                result += QStringLiteral("&lt;");
                break;
            case u'>':
                result += QStringLiteral("&gt;");
                break;
            case u'"':
                result += QStringLiteral("&quot;");
                break;
            default:
                result += c;
        }
    }
    return result;
}

QString PostBodyWriter::sanitisedFamily(QString family) {
    family.remove(u'\'');
    family.remove(u'"');
    family.remove(u';');
    family.remove(u'<');
    family.remove(u'>');
    return family;
}

QString PostBodyWriter::trimmed(double points) {
    if (!std::isfinite(points)) {
        return {};
    }
    if (std::trunc(points) == points) {
        return fixed(points, 0);
    }
    return fixed(points, 1);
}

std::optional<QString> PostBodyWriter::cssColor(const PostBodyColour& colour) {
    for (const double component : {colour.red, colour.green, colour.blue, colour.alpha}) {
        if (std::isnan(component)) {
            return std::nullopt;
        }
    }
    const int red = byteComponent(colour.red);
    const int green = byteComponent(colour.green);
    const int blue = byteComponent(colour.blue);
    const double alpha = colour.alpha <= 0 ? 0 : colour.alpha >= 1 ? 1 : colour.alpha;
    // The form follows the alpha as written: a value that rounds to 0.999 reads back as opaque
    // and would be written in the other form the next time.
    const QString alphaText = fixed(alpha, 3);
    if (alpha < 0.999 && alphaText != QStringLiteral("0.999") &&
        alphaText != QStringLiteral("1.000")) {
        return QStringLiteral("rgba(") + integerText(red) + QStringLiteral(", ") +
               integerText(green) + QStringLiteral(", ") + integerText(blue) +
               QStringLiteral(", ") + alphaText + QStringLiteral(")");
    }
    return QStringLiteral("#") + hexByte(red) + hexByte(green) + hexByte(blue);
}

std::optional<QString> PostBodyWriter::httpsURL(const QString& address) {
    const QByteArray utf8 = address.toUtf8();
    if (const auto accepted = webURL(std::string_view(utf8.constData(), utf8.size()))) {
        return QString::fromStdString(*accepted);
    }
    return std::nullopt;
}

QString PostBodyWriter::write(const PostBody& body) {
    if (body.paragraphs.empty()) {
        return {};
    }
    QStringList elements;
    for (const auto& paragraph : splitAtBreaks(body)) {
        if (paragraph.isEmpty()) {
            elements << QStringLiteral("<p><br></p>");
            continue;
        }
        const QString styles = paragraphStyles(paragraph);
        QString element = styles.isEmpty()
                              ? QStringLiteral("<p>")
                              : QStringLiteral("<p style=\"") + styles + QStringLiteral("\">");
        for (const auto& run : paragraph.runs) {
            element += runHTML(run);
        }
        element += QStringLiteral("</p>");
        elements << element;
    }
    while (elements.size() > 1 && elements.back() == QStringLiteral("<p><br></p>")) {
        elements.removeLast();
    }
    return elements.join(QString());
}

}  // namespace lexmoor::app::screens
