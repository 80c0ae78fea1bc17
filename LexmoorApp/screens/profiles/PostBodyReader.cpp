#include "screens/profiles/PostBodyReader.h"

#include <QByteArray>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "screens/profiles/PostBodyWriter.h"

namespace lexmoor::app::screens {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isASCIISpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isASCIIAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isASCIIDigit(char c) {
    return c >= '0' && c <= '9';
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowercase(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        c = lowered(c);
    }
    return result;
}

std::string_view trimmedView(std::string_view text) {
    while (!text.empty() && isASCIISpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isASCIISpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lowered(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Text as the reader keeps it: UTF-8 with U+FFFD for what is not, NUL as U+FFFD, and a CR, an
// LF or a CR LF as one space (a line break in the source is not one in the text).
void appendDecoded(QString& out, std::string_view bytes) {
    QString decoded = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Whole-string replacements rather than a pass appending character by character, which
    // costs several times as much on a body of megabytes.
    decoded.replace(QChar(u'\0'), QChar(QChar::ReplacementCharacter));
    if (decoded.contains(u'\r') || decoded.contains(u'\n')) {
        decoded.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        decoded.replace(u'\r', u' ');
        decoded.replace(u'\n', u' ');
    }
    out += decoded;
}

void appendCodePoint(QString& out, char32_t code) {
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        code = replacement;
    } else if (code == '\r' || code == '\n') {
        code = ' ';
    }
    if (code > 0xFFFF) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(static_cast<char16_t>(code));
    }
}

// One character reference at `text[at]` ('&'). Returns the bytes it took, or 0 when it is not
// a reference we know (the ampersand then stays literal).
std::size_t characterReference(std::string_view text, std::size_t at, QString& out) {
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex) {
            ++i;
        }
        const std::size_t digitsStart = i;
        char32_t value = 0;
        bool tooLarge = false;
        while (i < text.size()) {
            const char c = text[i];
            int digit = -1;
            if (isASCIIDigit(c)) {
                digit = c - '0';
            } else if (hex && lowered(c) >= 'a' && lowered(c) <= 'f') {
                digit = lowered(c) - 'a' + 10;
            }
            if (digit < 0) {
                break;
            }
            if (!tooLarge) {
                value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
                tooLarge = value > 0x10FFFF;
            }
            ++i;
        }
        if (i == digitsStart || i >= text.size() || text[i] != ';') {
            return 0;
        }
        appendCodePoint(out, tooLarge ? replacement : value);
        return i + 1 - at;
    }
    static constexpr struct {
        std::string_view name;
        char16_t value;
    } names[] = {{"amp", u'&'},  {"lt", u'<'},    {"gt", u'>'},
                 {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u'\u00A0'}};
    for (const auto& entry : names) {
        if (text.substr(i, entry.name.size()) == entry.name &&
            i + entry.name.size() < text.size() && text[i + entry.name.size()] == ';') {
            out += QChar(entry.value);
            return entry.name.size() + 2;
        }
    }
    return 0;
}

QString decodedText(std::string_view bytes) {
    QString out;
    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '&') {
            ++i;
            continue;
        }
        QString reference;
        const std::size_t taken = characterReference(bytes, i, reference);
        if (taken == 0) {
            ++i;
            continue;
        }
        appendDecoded(out, bytes.substr(literalStart, i - literalStart));
        out += reference;
        i += taken;
        literalStart = i;
    }
    appendDecoded(out, bytes.substr(literalStart));
    return out;
}

// A CSS number with nothing around it; "nan", "inf" and hexadecimal forms are not numbers here.
std::optional<double> cssNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && isASCIIDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isASCIIDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t exponentStart = j;
        while (j < text.size() && isASCIIDigit(text[j])) {
            ++j;
        }
        if (j > exponentStart) {
            i = j;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A length in "px" or "pt" (both points here).
std::optional<double> cssLength(std::string_view value) {
    value = trimmedView(value);
    if (value.size() < 2) {
        return std::nullopt;
    }
    const std::string unit = lowercase(value.substr(value.size() - 2));
    if (unit != "px" && unit != "pt") {
        return std::nullopt;
    }
    return cssNumber(trimmedView(value.substr(0, value.size() - 2)));
}

double clamped(double value, double lowest, double highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

std::optional<int> hexDigit(char c) {
    if (isASCIIDigit(c)) {
        return c - '0';
    }
    c = lowered(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return std::nullopt;
}

std::optional<PostBodyColour> cssColour(std::string_view value) {
    value = trimmedView(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view digits = value.substr(1);
        if (digits.size() != 3 && digits.size() != 6) {
            return std::nullopt;
        }
        int components[3] = {};
        for (int c = 0; c < 3; ++c) {
            if (digits.size() == 3) {
                const auto digit = hexDigit(digits[c]);
                if (!digit) {
                    return std::nullopt;
                }
                components[c] = *digit * 17;
            } else {
                const auto high = hexDigit(digits[2 * c]);
                const auto low = hexDigit(digits[2 * c + 1]);
                if (!high || !low) {
                    return std::nullopt;
                }
                components[c] = *high * 16 + *low;
            }
        }
        return PostBodyColour{components[0] / 255.0, components[1] / 255.0, components[2] / 255.0,
                              1};
    }
    std::string_view arguments;
    if (startsWithIgnoringCase(value, "rgba(")) {
        arguments = value.substr(5);
    } else if (startsWithIgnoringCase(value, "rgb(")) {
        arguments = value.substr(4);
    } else {
        return std::nullopt;
    }
    if (arguments.empty() || arguments.back() != ')') {
        return std::nullopt;
    }
    arguments.remove_suffix(1);
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t comma = arguments.find(',');
        parts.push_back(trimmedView(arguments.substr(0, comma)));
        if (comma == std::string_view::npos || parts.size() > 4) {
            break;
        }
        arguments.remove_prefix(comma + 1);
    }
    if (parts.size() != 3 && parts.size() != 4) {
        return std::nullopt;
    }
    // Each part a number, or a percentage of its full scale.
    const auto component = [](std::string_view part, double full) -> std::optional<double> {
        double scale = 1;
        if (!part.empty() && part.back() == '%') {
            part.remove_suffix(1);
            scale = full / 100;
        }
        const auto number = cssNumber(trimmedView(part));
        if (!number) {
            return std::nullopt;
        }
        return clamped(*number * scale, 0, full);
    };
    double values[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto number = component(parts[i], i < 3 ? 255.0 : 1.0);
        if (!number) {
            return std::nullopt;
        }
        values[i] = *number;
    }
    return PostBodyColour{values[0] / 255.0, values[1] / 255.0, values[2] / 255.0, values[3]};
}

std::optional<QString> cssFamily(std::string_view value) {
    value = trimmedView(value);
    if (!value.empty() && (value.front() == '\'' || value.front() == '"')) {
        const char quote = value.front();
        value.remove_prefix(1);
        value = value.substr(0, value.find(quote));
    }
    QString family = PostBodyWriter::sanitisedFamily(decodedText(value));
    // Times is what a reader without a family falls back to; it reads as the body style.
    if (family.isEmpty() || family.contains(QStringLiteral("times"), Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    return family;
}

struct ParagraphStyle {
    std::optional<PostBodyAlignment> alignment;
    std::optional<double> headIndent;
};

// Applies the inline CSS of one element to the run look (and, for a paragraph, its style).
void applyStyle(std::string_view css, PostBodyRun& look, ParagraphStyle* paragraph) {
    while (!css.empty()) {
        const std::size_t semicolon = css.find(';');
        std::string_view declaration = css.substr(0, semicolon);
        css = semicolon == std::string_view::npos ? std::string_view{} : css.substr(semicolon + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string name = lowercase(trimmedView(declaration.substr(0, colon)));
        std::string_view value = trimmedView(declaration.substr(colon + 1));
        if (const std::size_t important = lowercase(value).find("!important");
            important != std::string::npos) {
            value = trimmedView(value.substr(0, important));
        }
        const std::string keyword = lowercase(value);
        if (name == "font-family") {
            look.family = cssFamily(value);
        } else if (name == "font-size") {
            if (const auto size = cssLength(value)) {
                // A tenth of a point is the finest size the writer keeps.
                const double points =
                    clamped(*size, PostBodyReader::minimumSize, PostBodyReader::maximumSize);
                look.size = std::round(points * 10) / 10;
            }
        } else if (name == "font-weight") {
            if (keyword == "bold" || keyword == "bolder") {
                look.bold = true;
            } else if (keyword == "normal" || keyword == "lighter") {
                look.bold = false;
            } else if (const auto weight = cssNumber(keyword)) {
                look.bold = *weight >= 700;
            }
        } else if (name == "font-style") {
            if (keyword == "italic" || keyword.starts_with("oblique")) {
                look.italic = true;
            } else if (keyword == "normal") {
                look.italic = false;
            }
        } else if (name == "color") {
            if (const auto colour = cssColour(value)) {
                look.colour = colour;
            }
        } else if (name == "text-decoration") {
            std::string_view words = keyword;
            while (!words.empty()) {
                words = trimmedView(words);
                const std::size_t space = words.find_first_of(" \t\n\r\f");
                const std::string_view word = words.substr(0, space);
                look.underline = look.underline || word == "underline";
                look.strikethrough = look.strikethrough || word == "line-through";
                words = space == std::string_view::npos ? std::string_view{} : words.substr(space);
            }
        } else if (name == "vertical-align") {
            if (keyword == "super") {
                look.baseline = PostBodyBaseline::super;
            } else if (keyword == "sub") {
                look.baseline = PostBodyBaseline::sub;
            } else if (keyword == "baseline") {
                look.baseline = PostBodyBaseline::none;
            }
        } else if (paragraph != nullptr && name == "text-align") {
            if (keyword == "left" || keyword == "start") {
                paragraph->alignment = PostBodyAlignment::natural;
            } else if (keyword == "right" || keyword == "end") {
                paragraph->alignment = PostBodyAlignment::right;
            } else if (keyword == "center") {
                paragraph->alignment = PostBodyAlignment::center;
            } else if (keyword == "justify") {
                paragraph->alignment = PostBodyAlignment::justify;
            }
        } else if (paragraph != nullptr && name == "margin-left") {
            if (const auto indent = cssLength(value)) {
                paragraph->headIndent =
                    std::trunc(clamped(*indent, 0, PostBodyReader::maximumIndent));
            }
        }
    }
}

enum class Kind {
    paragraph,
    span,
    link,
    bold,
    italic,
    underline,
    strikethrough,
    superscript,
    subscript,
    lineBreak,
    // Contents read as raw text up to the element's end tag, then dropped.
    droppedText,
    // Contents parsed (to find the matching end tag) and dropped.
    droppedElement,
    // Elements without contents that are never shown.
    droppedVoid,
    ignored,
};

Kind kindOf(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        Kind kind;
    } table[] = {
        {"p", Kind::paragraph},
        {"span", Kind::span},
        {"a", Kind::link},
        {"b", Kind::bold},
        {"strong", Kind::bold},
        {"i", Kind::italic},
        {"em", Kind::italic},
        {"u", Kind::underline},
        {"s", Kind::strikethrough},
        {"strike", Kind::strikethrough},
        {"del", Kind::strikethrough},
        {"sup", Kind::superscript},
        {"sub", Kind::subscript},
        {"br", Kind::lineBreak},
        {"script", Kind::droppedText},
        {"style", Kind::droppedText},
        {"iframe", Kind::droppedText},
        {"title", Kind::droppedText},
        {"object", Kind::droppedElement},
        {"svg", Kind::droppedElement},
        {"template", Kind::droppedElement},
        {"img", Kind::droppedVoid},
        {"embed", Kind::droppedVoid},
    };
    for (const auto& entry : table) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return Kind::ignored;
}

struct Tag {
    std::string name;  // lower case
    bool end = false;
    bool selfClosing = false;
    std::optional<std::string> style;
    std::optional<std::string> href;
};

class Reader {
  public:
    explicit Reader(std::string_view input) : in_(input) {}

    PostBodyReader::Limit limit() const { return limit_; }

    PostBody run() {
        while (at_ < in_.size()) {
            if (in_[at_] != '<') {
                std::size_t end = in_.find('<', at_);
                if (end == std::string_view::npos) {
                    end = in_.size();
                }
                text(in_.substr(at_, end - at_));
                at_ = end;
                continue;
            }
            markup();
        }
        finishParagraph();
        return std::move(body_);
    }

  private:
    struct Open {
        std::string name;
        PostBodyRun look;
    };

    const PostBodyRun& look() const { return stack_.empty() ? base_ : stack_.back().look; }

    void limited(PostBodyReader::Limit limit) {
        if (limit_ == PostBodyReader::Limit::none) {
            limit_ = limit;
        }
    }

    void markup() {
        const std::string_view rest = in_.substr(at_);
        if (rest.starts_with("<!--")) {
            const std::size_t close = in_.find("-->", at_ + 4);
            at_ = close == std::string_view::npos ? in_.size() : close + 3;
            return;
        }
        if (rest.size() >= 2 && (rest[1] == '!' || rest[1] == '?')) {
            skipPast('>');
            return;
        }
        if (rest.size() >= 3 && rest[1] == '/' && isASCIIAlpha(rest[2])) {
            if (auto tag = readTag(true)) {
                endTag(*tag);
            }
            return;
        }
        if (rest.size() >= 2 && isASCIIAlpha(rest[1])) {
            if (auto tag = readTag(false)) {
                startTag(*tag);
            }
            return;
        }
        // A "<" that opens no tag is text, and so is every one after it up to the next that
        // may: taken as one stretch, as a body of many would otherwise make a run per "<".
        std::size_t end = in_.find('<', at_ + 1);
        while (end != std::string_view::npos && !mayOpenMarkup(end)) {
            end = in_.find('<', end + 1);
        }
        if (end == std::string_view::npos) {
            end = in_.size();
        }
        text(in_.substr(at_, end - at_));
        at_ = end;
    }

    // Whether the "<" at `at` can start a comment, a declaration or a tag.
    bool mayOpenMarkup(std::size_t at) const {
        if (at + 1 >= in_.size()) {
            return false;
        }
        const char next = in_[at + 1];
        return next == '!' || next == '?' || isASCIIAlpha(next) ||
               (next == '/' && at + 2 < in_.size() && isASCIIAlpha(in_[at + 2]));
    }

    void skipPast(char c) {
        const std::size_t found = in_.find(c, at_);
        at_ = found == std::string_view::npos ? in_.size() : found + 1;
    }

    // Reads the tag at `at_`; a tag cut off by the end of the body gives nothing.
    std::optional<Tag> readTag(bool end) {
        Tag tag;
        tag.end = end;
        std::size_t i = at_ + (end ? 2 : 1);
        while (i < in_.size() && !isASCIISpace(in_[i]) && in_[i] != '/' && in_[i] != '>') {
            tag.name += lowered(in_[i]);
            ++i;
        }
        while (true) {
            while (i < in_.size() && (isASCIISpace(in_[i]) || in_[i] == '/')) {
                if (in_[i] == '/' && i + 1 < in_.size() && in_[i + 1] == '>') {
                    tag.selfClosing = true;
                }
                ++i;
            }
            if (i >= in_.size()) {
                at_ = in_.size();
                return std::nullopt;
            }
            if (in_[i] == '>') {
                at_ = i + 1;
                return tag;
            }
            const std::size_t nameStart = i;
            ++i;  // a first "=" belongs to the name
            while (i < in_.size() && !isASCIISpace(in_[i]) && in_[i] != '/' && in_[i] != '>' &&
                   in_[i] != '=') {
                ++i;
            }
            const std::string name = lowercase(in_.substr(nameStart, i - nameStart));
            while (i < in_.size() && isASCIISpace(in_[i])) {
                ++i;
            }
            std::optional<std::string_view> value;
            if (i < in_.size() && in_[i] == '=') {
                ++i;
                while (i < in_.size() && isASCIISpace(in_[i])) {
                    ++i;
                }
                if (i < in_.size() && (in_[i] == '"' || in_[i] == '\'')) {
                    const std::size_t close = in_.find(in_[i], i + 1);
                    if (close == std::string_view::npos) {
                        at_ = in_.size();
                        return std::nullopt;
                    }
                    value = in_.substr(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const std::size_t start = i;
                    while (i < in_.size() && !isASCIISpace(in_[i]) && in_[i] != '>') {
                        ++i;
                    }
                    value = in_.substr(start, i - start);
                }
            }
            // The first of two equal attributes counts.
            if (name == "style" && !tag.style) {
                tag.style = std::string(value.value_or(std::string_view{}));
            } else if (name == "href" && !tag.href) {
                tag.href = std::string(value.value_or(std::string_view{}));
            }
        }
    }

    void startTag(const Tag& tag) {
        const Kind kind = kindOf(tag.name);
        if (dropping_ > 0) {
            if (tag.name == droppedName_ && !tag.selfClosing) {
                ++dropping_;
            } else if (kind == Kind::droppedText && !tag.selfClosing) {
                skipRawText(tag.name);
            }
            return;
        }
        switch (kind) {
            case Kind::ignored:
            case Kind::droppedVoid:
                return;
            case Kind::droppedText:
                if (!tag.selfClosing) {
                    skipRawText(tag.name);
                }
                return;
            case Kind::droppedElement:
                if (!tag.selfClosing) {
                    droppedName_ = tag.name;
                    dropping_ = 1;
                }
                return;
            case Kind::lineBreak:
                lineBreak();
                return;
            case Kind::paragraph:
                startParagraph(tag);
                return;
            default:
                break;
        }
        if (tag.selfClosing) {
            return;
        }
        if (static_cast<int>(stack_.size()) >= PostBodyReader::maximumDepth) {
            ++overflow_;
            limited(PostBodyReader::Limit::depth);
            return;
        }
        PostBodyRun next = look();
        switch (kind) {
            case Kind::link: {
                std::optional<QString> link;
                if (tag.href) {
                    link = PostBodyWriter::httpsURL(decodedText(*tag.href));
                }
                next.link = link;
                break;
            }
            case Kind::bold:
                next.bold = true;
                break;
            case Kind::italic:
                next.italic = true;
                break;
            case Kind::underline:
                next.underline = true;
                break;
            case Kind::strikethrough:
                next.strikethrough = true;
                break;
            case Kind::superscript:
                next.baseline = PostBodyBaseline::super;
                break;
            case Kind::subscript:
                next.baseline = PostBodyBaseline::sub;
                break;
            default:
                break;
        }
        if (tag.style) {
            applyStyle(*tag.style, next, nullptr);
        }
        stack_.push_back(Open{tag.name, std::move(next)});
    }

    void endTag(const Tag& tag) {
        if (dropping_ > 0) {
            if (tag.name == droppedName_) {
                --dropping_;
            }
            return;
        }
        const Kind kind = kindOf(tag.name);
        if (kind == Kind::paragraph) {
            popTo("p");
            finishParagraph();
            return;
        }
        if (kind == Kind::ignored || kind == Kind::lineBreak || kind == Kind::droppedText ||
            kind == Kind::droppedElement || kind == Kind::droppedVoid) {
            return;
        }
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        popTo(tag.name);
    }

    // Pops the innermost open element of that name and everything opened inside it.
    void popTo(std::string_view name) {
        for (std::size_t i = stack_.size(); i > 0; --i) {
            if (stack_[i - 1].name == name) {
                stack_.resize(i - 1);
                return;
            }
        }
    }

    void skipRawText(std::string_view name) {
        std::size_t i = at_;
        while (true) {
            const std::size_t open = in_.find("</", i);
            if (open == std::string_view::npos) {
                at_ = in_.size();
                return;
            }
            const std::size_t after = open + 2 + name.size();
            if (startsWithIgnoringCase(in_.substr(open + 2), name) &&
                (after >= in_.size() || isASCIISpace(in_[after]) || in_[after] == '/' ||
                 in_[after] == '>')) {
                at_ = after;
                skipPast('>');
                return;
            }
            i = open + 2;
        }
    }

    void startParagraph(const Tag& tag) {
        popTo("p");
        finishParagraph();
        ParagraphStyle style;
        PostBodyRun next = look();
        if (tag.style) {
            applyStyle(*tag.style, next, &style);
        }
        paragraph_ = PostBodyParagraph{};
        paragraph_->alignment = style.alignment.value_or(PostBodyAlignment::natural);
        paragraph_->headIndent = style.headIndent.value_or(0);
        if (!tag.selfClosing) {
            if (static_cast<int>(stack_.size()) < PostBodyReader::maximumDepth) {
                stack_.push_back(Open{"p", std::move(next)});
            } else {
                limited(PostBodyReader::Limit::depth);
            }
        }
    }

    void openImplicitParagraph() {
        if (!paragraph_) {
            paragraph_ = PostBodyParagraph{};
        }
    }

    void finishParagraph() {
        if (!paragraph_) {
            return;
        }
        // "<p><br></p>" is how an empty line is written.
        if (breaks_ == 1 && !hasText_) {
            paragraph_->runs.clear();
        }
        if (body_.paragraphs.size() >= PostBodyReader::maximumParagraphs) {
            limited(PostBodyReader::Limit::paragraphs);
            PostBodyParagraph& last = body_.paragraphs.back();
            PostBodyRun separator = last.runs.empty() ? PostBodyRun{} : last.runs.back();
            separator.text = QString(QChar(QChar::LineSeparator));
            add(last, std::move(separator));
            for (auto& run : paragraph_->runs) {
                add(last, std::move(run));
            }
        } else {
            runs_ += paragraph_->runs.size();
            body_.paragraphs.push_back(std::move(*paragraph_));
        }
        paragraph_.reset();
        breaks_ = 0;
        hasText_ = false;
    }

    // Appends a run to a paragraph, within the limit on runs.
    void add(PostBodyParagraph& paragraph, PostBodyRun run) {
        if (!paragraph.runs.empty() && !paragraph.runs.back().sameLook(run) &&
            runs_ + paragraph.runs.size() >= PostBodyReader::maximumRuns) {
            limited(PostBodyReader::Limit::runs);
            paragraph.runs.back().text += run.text;
            return;
        }
        paragraph.append(std::move(run));
    }

    void lineBreak() {
        openImplicitParagraph();
        ++breaks_;
        PostBodyRun run = look();
        run.text = QString(QChar(QChar::LineSeparator));
        add(*paragraph_, std::move(run));
    }

    void text(std::string_view bytes) {
        if (dropping_ > 0 || bytes.empty()) {
            return;
        }
        if (!paragraph_) {
            bool blank = true;
            for (const char c : bytes) {
                blank = blank && isASCIISpace(c);
            }
            // Layout whitespace between paragraphs is not text.
            if (blank) {
                return;
            }
            openImplicitParagraph();
        }
        PostBodyRun run = look();
        run.text = decodedText(bytes);
        hasText_ = hasText_ || !run.text.isEmpty();
        add(*paragraph_, std::move(run));
    }

    std::string_view in_;
    std::size_t at_ = 0;
    PostBody body_;
    const PostBodyRun base_{};
    std::vector<Open> stack_;
    // Kept elements opened beyond the depth cap, closed by the next kept end tags.
    int overflow_ = 0;
    std::optional<PostBodyParagraph> paragraph_;
    // Runs in the finished paragraphs.
    std::size_t runs_ = 0;
    int breaks_ = 0;
    bool hasText_ = false;
    // Inside an element whose contents are dropped: its name and how deep it nests in itself.
    std::string droppedName_;
    int dropping_ = 0;
    PostBodyReader::Limit limit_ = PostBodyReader::Limit::none;
};

}  // namespace

PostBodyReader::Reading PostBodyReader::readReporting(std::string_view utf8) {
    if (utf8.size() > maximumBytes) {
        return {{}, Limit::bytes};
    }
    if (utf8.empty()) {
        return {};
    }
    Reader reader(utf8);
    PostBody body = reader.run();
    return {std::move(body), reader.limit()};
}

PostBody PostBodyReader::read(std::string_view utf8) {
    return readReporting(utf8).body;
}

PostBody PostBodyReader::read(const QString& html) {
    if (html.size() > static_cast<qsizetype>(maximumBytes)) {
        return {};
    }
    const QByteArray utf8 = html.toUtf8();
    return read(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace lexmoor::app::screens
