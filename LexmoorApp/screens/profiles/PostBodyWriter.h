#pragma once

#include <QString>

#include "screens/profiles/PostBody.h"

namespace lexmoor::app::screens {

// Writes a body as the fragment the service stores: one <p> per paragraph, runs as spans with
// inline CSS, links only to web addresses. The same body always gives the same text, whatever
// the process locale (numbers go through std::to_chars).
class PostBodyWriter {
  public:
    // The empty body is the empty text. Never fails: a value that can't be written (a size or
    // colour that is not a number, a link that is not a web address) only leaves its part out.
    static QString write(const PostBody& body);

    // The parts of the fragment's form, exposed for the tests of their edge cases.
    static QString escaped(const QString& text);
    static QString sanitisedFamily(QString family);
    // Whole sizes without decimals (14), others with exactly one (13.5; 13.96 gives 14.0);
    // nothing for a value that is not finite.
    static QString trimmed(double points);
    // "#rrggbb", or "rgba(r, g, b, a)" when the alpha is below 0.999; nothing when a component
    // is not a number.
    static std::optional<QString> cssColor(const PostBodyColour& colour);
    // The address when it is a web address, else nothing.
    static std::optional<QString> httpsURL(const QString& address);
};

}  // namespace lexmoor::app::screens
