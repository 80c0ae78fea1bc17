#include "tracking/linux/DesktopEntry.h"

#include <cctype>

namespace lexmoor {

namespace {

constexpr std::string_view kMainGroup = "Desktop Entry";

std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Keys are A-Za-z0-9- with an optional [locale] suffix.
bool isValidKey(std::string_view key) {
    const auto bracket = key.find('[');
    const std::string_view name = key.substr(0, bracket);
    if (name.empty()) {
        return false;
    }
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') {
            return false;
        }
    }
    if (bracket == std::string_view::npos) {
        return true;
    }
    const std::string_view locale = key.substr(bracket);
    return locale.size() > 2 && locale.back() == ']' &&
           locale.find_first_of("[]", 1) == locale.size() - 1;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        std::uint32_t codePoint = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string unescapeString(std::string_view raw) {
    std::string result;
    result.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            result.push_back(raw[i]);
            continue;
        }
        switch (raw[++i]) {
            case 's':
                result.push_back(' ');
                break;
            case 'n':
                result.push_back('\n');
                break;
            case 't':
                result.push_back('\t');
                break;
            case 'r':
                result.push_back('\r');
                break;
            case '\\':
                result.push_back('\\');
                break;
            default:
                // Other escapes belong to lists and Exec quoting; keep them for those readers.
                result.push_back('\\');
                result.push_back(raw[i]);
                break;
        }
    }
    return result;
}

std::string basename(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Where the program stands among an Exec line's arguments: past a leading `env` and its
// VAR=value assignments.
std::optional<std::size_t> programIndex(const std::vector<std::string>& arguments) {
    std::size_t index = 0;
    if (index < arguments.size() && basename(arguments[index]) == "env") {
        ++index;
        while (index < arguments.size() && arguments[index].find('=') != std::string::npos) {
            ++index;
        }
    }
    if (index >= arguments.size() || arguments[index].empty()) {
        return std::nullopt;
    }
    return index;
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::parse(std::string_view text) {
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    DesktopEntry entry;
    bool sawMainGroup = false;
    bool inMainGroup = false;
    bool inAnyGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']' || line.size() < 3) {
                return std::nullopt;
            }
            const std::string_view group = line.substr(1, line.size() - 2);
            if (group.find_first_of("[]") != std::string_view::npos) {
                return std::nullopt;
            }
            inAnyGroup = true;
            inMainGroup = group == kMainGroup;
            if (inMainGroup) {
                if (sawMainGroup) {
                    return std::nullopt;
                }
                sawMainGroup = true;
            }
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !inAnyGroup) {
            return std::nullopt;
        }
        const std::string_view key = trim(line.substr(0, equals));
        if (!isValidKey(key)) {
            return std::nullopt;
        }
        if (inMainGroup) {
            const std::string_view value = trim(line.substr(equals + 1));
            entry.entries_.try_emplace(std::string(key), std::string(value));
        }
    }
    if (!sawMainGroup) {
        return std::nullopt;
    }
    return entry;
}

std::optional<std::string> DesktopEntry::value(std::string_view key) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return std::nullopt;
    }
    return unescapeString(found->second);
}

std::optional<std::string> DesktopEntry::localizedValue(std::string_view key,
                                                        std::string_view locale) const {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding plays no part in the match.
    std::string_view modifier;
    if (const auto at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    const auto underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view country =
        underscore == std::string_view::npos ? std::string_view{} : locale.substr(underscore + 1);

    std::vector<std::string> candidates;
    if (!language.empty() && language != "C" && language != "POSIX") {
        const std::string base(language);
        if (!country.empty() && !modifier.empty()) {
            candidates.push_back(base + "_" + std::string(country) + "@" + std::string(modifier));
        }
        if (!country.empty()) {
            candidates.push_back(base + "_" + std::string(country));
        }
        if (!modifier.empty()) {
            candidates.push_back(base + "@" + std::string(modifier));
        }
        candidates.push_back(base);
    }
    for (const std::string& candidate : candidates) {
        if (auto found = value(std::string(key) + "[" + candidate + "]")) {
            return found;
        }
    }
    return value(key);
}

std::optional<bool> DesktopEntry::booleanValue(std::string_view key) const {
    const auto text = value(key);
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> DesktopEntry::execArguments() const {
    const auto line = value("Exec");
    if (!line) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < line->size(); ++i) {
        const char c = (*line)[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < line->size() &&
                       std::string_view("\"`$\\").find((*line)[i + 1]) != std::string_view::npos) {
                current.push_back((*line)[++i]);
            } else {
                current.push_back(c);
            }
        } else if (c == ' ' || c == '\t') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
        } else if (c == '"') {
            quoted = true;
            inArgument = true;
        } else {
            current.push_back(c);
            inArgument = true;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::optional<std::string> DesktopEntry::execProgram() const {
    const auto arguments = execArguments();
    const auto program = arguments ? programIndex(*arguments) : std::nullopt;
    if (!program) {
        return std::nullopt;
    }
    return (*arguments)[*program];
}

std::optional<std::vector<std::string>> DesktopEntry::execProgramArguments() const {
    auto arguments = execArguments();
    const auto program = arguments ? programIndex(*arguments) : std::nullopt;
    if (!program) {
        return std::nullopt;
    }
    arguments->erase(arguments->begin(),
                     arguments->begin() + static_cast<std::ptrdiff_t>(*program + 1));
    return arguments;
}

std::optional<std::string> DesktopEntry::quoteExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return std::nullopt;
        }
        switch (c) {
            // Inside quotes these need a backslash; the string escapes below then double every
            // backslash, so a literal backslash ends up as four.
            case '"':
            case '`':
            case '$':
            case '\\':
                quoted.push_back('\\');
                quoted.push_back(c);
                break;
            case '%':
                quoted += "%%";
                break;
            default:
                quoted.push_back(c);
                break;
        }
    }
    quoted.push_back('"');
    std::string escaped;
    escaped.reserve(quoted.size());
    for (const char c : quoted) {
        if (c == '\\') {
            escaped += "\\\\";
        } else {
            escaped.push_back(c);
        }
    }
    return escaped;
}

}  // namespace lexmoor
