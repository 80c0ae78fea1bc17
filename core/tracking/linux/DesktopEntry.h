#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lexmoor {

// The [Desktop Entry] group of a .desktop file (freedesktop Desktop Entry format): its keys,
// localized values and the program its Exec line starts.
class DesktopEntry {
  public:
    // Absent for a file that is not a desktop entry: no [Desktop Entry] group, a line that is
    // neither a comment, a group header nor a key, or text that is not UTF-8.
    static std::optional<DesktopEntry> parse(std::string_view text);

    // The value with the format's escapes (\s \n \t \r \\) undone.
    std::optional<std::string> value(std::string_view key) const;
    // The value for a POSIX locale name such as "de_DE.UTF-8@euro": lang_COUNTRY@MODIFIER,
    // lang_COUNTRY, lang@MODIFIER, lang, then the unlocalized key.
    std::optional<std::string> localizedValue(std::string_view key, std::string_view locale) const;
    // "true" or "false"; anything else is absent.
    std::optional<bool> booleanValue(std::string_view key) const;

    // The arguments of the Exec line, unquoted (field codes such as %U are left as they are).
    // Absent when the line is missing or its quoting is broken.
    std::optional<std::vector<std::string>> execArguments() const;
    // The program Exec starts, past a leading `env` and its VAR=value assignments.
    std::optional<std::string> execProgram() const;
    // The arguments Exec passes to that program, field codes included.
    std::optional<std::vector<std::string>> execProgramArguments() const;

    // One argument written for an Exec line: in double quotes with ", `, $ and \ escaped,
    // "%" doubled, then the string escapes applied. Absent for text with a control character,
    // which an Exec line cannot carry.
    static std::optional<std::string> quoteExecArgument(std::string_view argument);

  private:
    std::map<std::string, std::string, std::less<>> entries_;  // raw values, escapes kept
};

}  // namespace lexmoor
