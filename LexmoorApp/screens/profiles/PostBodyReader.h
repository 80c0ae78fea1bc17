#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

#include "screens/profiles/PostBody.h"

namespace lexmoor::app::screens {

// Reads a post body's fragment into a PostBody. Bodies are other writers' input, so this is an
// allow-list reader of its own and never the toolkit's HTML import: it loads nothing (no image,
// stylesheet or other resource), keeps links only to web addresses, and clamps every number.
//
// Kept: p (alignment, left margin), br, span and a; b/strong, i/em, u, s/strike/del, sup and
// sub set their run attribute. The contents of script, style, iframe, object, embed, img, svg,
// template and title are dropped; any other tag is ignored and its text kept. Inline CSS is read
// for font-family, font-size, font-weight, font-style, color, text-decoration, vertical-align,
// text-align and margin-left only; "px" and "pt" are both points.
//
// One pass over the bytes with an explicit element stack of capped depth: the time taken is
// linear in the body's length, whatever its nesting.
class PostBodyReader {
  public:
    // A longer body reads as the empty body; the editor refuses to publish one.
    static constexpr std::size_t maximumBytes = 2 * 1024 * 1024;
    // Elements nested deeper than this still open and close, but add no style.
    static constexpr int maximumDepth = 64;
    // Beyond these a body still reads whole, but plainer: further paragraph breaks become line
    // separators, further runs take the look of the run before them. Laying out a block costs
    // about the square of its runs, and a hostile body would otherwise freeze the view.
    static constexpr std::size_t maximumParagraphs = 10000;
    static constexpr std::size_t maximumRuns = 4000;
    static constexpr double minimumSize = 1;
    static constexpr double maximumSize = 512;
    static constexpr double maximumIndent = 2000;

    // UTF-8 as the service sends it; bytes that are not UTF-8, NUL and encoded surrogates
    // read as U+FFFD.
    static PostBody read(std::string_view utf8);
    static PostBody read(const QString& html);

    // The first limit that made a body read plainer (or, past the bytes, empty).
    enum class Limit { none, bytes, depth, paragraphs, runs };
    struct Reading {
        PostBody body;
        Limit limit = Limit::none;
    };
    // As read(), saying whether the body read whole: the editor publishes nothing that would not.
    static Reading readReporting(std::string_view utf8);
};

}  // namespace lexmoor::app::screens
