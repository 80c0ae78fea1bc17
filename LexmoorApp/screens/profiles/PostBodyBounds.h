#pragma once

#include <QString>

#include "screens/profiles/PostBody.h"

namespace lexmoor::app::screens {

// How much of a body is laid out. The reader keeps a body's text whole, but laying text out on
// the main thread costs time in its number of lines, in the square of its longest stretch
// without a line-break opportunity, and never finishes for a document some 2^23 pixels tall;
// a post of a few kilobytes can ask for any of these. So every document that shows a body (the
// body view, a card's preview, a paste into the editor) is filled with the body cut to these
// bounds, and the editor refuses to publish a body that would be cut.
//
// A cut is visible: an ellipsis ("…") stands where text was left out.
class PostBodyBounds {
  public:
    // Line breaks and paragraph separators in one body; the text after the last one allowed is
    // left out.
    static constexpr qsizetype maximumLines = 2500;
    // A stretch with no line-break opportunity (a word, as layout sees it) is cut to this many
    // UTF-16 code units, white space after it not counted; the rest of the stretch is left out.
    static constexpr qsizetype maximumUnbreakable = 1000;
    // Characters in one body, counted at the reference size: a character in larger type counts
    // its size over the reference size, for the room (and height) it takes. 512-point text
    // therefore keeps 1250 characters.
    static constexpr qsizetype maximumCharacters = 40000;
    static constexpr double referenceSize = 16;

    // Which bound cut first.
    enum class Cut { none, lines, word, characters };

    struct Result {
        PostBody body;
        Cut cut = Cut::none;
    };

    static Result bounded(const PostBody& body);
    // A plain text (a card's excerpt), its CR, LF and CR LF counted as line breaks.
    static QString bounded(const QString& plain);
};

}  // namespace lexmoor::app::screens
