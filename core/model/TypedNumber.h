#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number as a writer types or pastes it into a field, read the same way both times: a count
// copied from a manuscript's statistics ("12,000", "12 000") is the count typed without its
// separators. Never through the process locale: the field's own separator is handed in.
namespace lexmoor::text {

enum class TypedNumberState {
    // Nothing but blanks.
    empty,
    // A number, whole.
    complete,
    // Not a number yet, but typing on could make one: a lone sign, or a last digit group that
    // is still short of three ("12,0"). A form refuses it too, only it says so on leaving.
    unfinished,
    // No typing on can make a number of it: a letter, a decimal point in a count, a stray
    // separator, an overflow, a sign or number below what the field takes.
    unreadable,
};

struct TypedCount {
    TypedNumberState state = TypedNumberState::empty;
    // The count, when complete; else 0.
    std::int64_t value = 0;

    // The count, when the text reads as one.
    std::optional<std::int64_t> count() const {
        return state == TypedNumberState::complete ? std::optional(value) : std::nullopt;
    }
    // Whether a form that may go without a count can take the text: a count, or nothing typed.
    bool countOrNothing() const {
        return state == TypedNumberState::complete || state == TypedNumberState::empty;
    }
};

// The text of a typed number, blanks trimmed and digit grouping taken out, ready for a number
// grammar; with its state so far (complete: the grouping was sound, not yet that the rest is a
// number). Unfinished, the text is the sign and digits so far; unreadable or empty, nothing.
struct PlainNumberText {
    TypedNumberState state = TypedNumberState::empty;
    std::string text;
};

// `typed` is UTF-8. Tabs and Unicode space separators around it are trimmed. Its digits before
// any decimal point (only where `fractions`) may be grouped by one kind of separator: a comma,
// a space (plain, no-break, thin or narrow no-break) or `localeSeparator` (the locale's own,
// UTF-8; a "." there is no separator where `fractions`, as it is the point). A grouping is
// sound when the first group has 1 to 3 digits, the last 3 and those between 2 or 3 (so an
// Indian "1,00,000" reads too); any other use of a separator is unreadable.
PlainNumberText plainNumberText(std::string_view typed, std::string_view localeSeparator,
                                bool fractions);

// A word count as typed: an optional "+" or "-", then decimal digits, grouped as above, within
// the signed 64-bit range and `lowest` or more. Counts of words are never below 0, so by default
// a "-" is unreadable at once, even a lone one: typing on cannot make a count of it. A count
// below a `lowest` other than 0 is unreadable too.
TypedCount readTypedCount(std::string_view typed, std::string_view localeSeparator,
                          std::int64_t lowest = 0);

}  // namespace lexmoor::text
