#include "community/Initials.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lexmoor {
namespace {

// The first grapheme cluster of a word, so "É" written as E and a combining accent, or a
// flag made of two regional indicators, stays whole.
icu::UnicodeString firstCharacter(std::string_view word) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(
        icu::StringPiece(word.data(), static_cast<std::int32_t>(word.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !characters) {
        // Without break data, fall back to the first code point.
        return icu::UnicodeString(text, 0, text.moveIndex32(0, 1));
    }
    characters->setText(text);
    const std::int32_t end = characters->following(0);
    // A copy: `text` goes when this function returns.
    return icu::UnicodeString(text, 0, end == icu::BreakIterator::DONE ? text.length() : end);
}

}  // namespace

std::string initials(std::string_view name) {
    std::vector<std::string_view> words;
    std::string_view rest = name;
    while (!rest.empty() && words.size() < 2) {
        const auto space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        if (!word.empty()) {
            words.push_back(word);
        }
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    }
    icu::UnicodeString joined;
    for (const std::string_view word : words) {
        joined.append(firstCharacter(word));
    }
    // The root locale, so the result never depends on the user's language (no Turkish dotted I).
    joined.toUpper(icu::Locale::getRoot());
    std::string result;
    joined.toUTF8String(result);
    return result;
}

}  // namespace lexmoor
