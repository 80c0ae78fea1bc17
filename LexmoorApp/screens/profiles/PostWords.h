#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace lexmoor::app::screens {

// Words as posts count them: maximal stretches of characters (grapheme clusters) none of which
// is white space, judged by the first code point of each cluster (Unicode White_Space: spaces,
// tabs, line breaks, no-break spaces). Punctuation does not separate words: "one,two" is one.
// The post editor's limit, card cuts and plain previews all count with this one scanner.
class PostWords {
  public:
    static qsizetype count(QStringView text);
    // Where word `limit + 1` starts (a UTF-16 index), or nothing when the text holds at most
    // `limit` words. A limit of 0 or less gives the first word's start.
    static std::optional<qsizetype> start(QStringView text, qsizetype limit);
    // The text whole when it has `limit` words or fewer; else the text before word `limit + 1`,
    // trimmed of white space at both ends, followed by "…". The empty text stays empty.
    static QString preview(const QString& text, qsizetype limit);
};

}  // namespace lexmoor::app::screens
