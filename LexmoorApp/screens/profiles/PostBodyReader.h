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
    // A longer body reads as the empty body.
    static constexpr std::size_t maximumBytes = 2 * 1024 * 1024;
    // Elements nested deeper than this still open and close, but add no style.
    static constexpr int maximumDepth = 64;
    static constexpr double minimumSize = 1;
    static constexpr double maximumSize = 512;
    static constexpr double maximumIndent = 2000;

    // UTF-8 as the service sends it; bytes that are not UTF-8, NUL and encoded surrogates
    // read as U+FFFD.
    static PostBody read(std::string_view utf8);
    static PostBody read(const QString& html);
};

}  // namespace lexmoor::app::screens
