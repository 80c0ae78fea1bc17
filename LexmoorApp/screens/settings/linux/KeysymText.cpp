#include "screens/settings/linux/KeysymText.h"

#include <xkbcommon/xkbcommon.h>

#include <array>

#include "model/HotkeyConfiguration.h"

namespace lexmoor::app {

namespace {

struct ModifierName {
    std::uint32_t bit;
    const char* name;
};

// Qt's order for native shortcut text on this desktop.
constexpr std::array kModifierNames{
    ModifierName{HotkeyConfiguration::modifierCommand, "Meta"},
    ModifierName{HotkeyConfiguration::modifierControl, "Ctrl"},
    ModifierName{HotkeyConfiguration::modifierOption, "Alt"},
    ModifierName{HotkeyConfiguration::modifierShift, "Shift"},
};

}  // namespace

QString keysymText(std::uint32_t keysym) {
    if (keysym == XKB_KEY_NoSymbol) {
        return QStringLiteral("?");
    }
    std::array<char, 16> utf8{};
    if (xkb_keysym_to_utf8(keysym, utf8.data(), utf8.size()) > 0) {
        const QString character = QString::fromUtf8(utf8.data());
        // Return, Tab and the like give control characters, and space an invisible one: those
        // read better by name.
        if (character.size() == 1 && character.at(0).isPrint() && !character.at(0).isSpace()) {
            return character.toUpper();
        }
        if (character.size() == 2 && character.at(0).isSurrogate()) {
            return character;
        }
    }
    std::array<char, 64> name{};
    if (xkb_keysym_get_name(keysym, name.data(), name.size()) > 0) {
        return QString::fromLatin1(name.data());
    }
    return QStringLiteral("?");
}

QString hotkeyDisplayText(std::uint32_t keysym, std::uint32_t carbonModifiers) {
    QString text;
    for (const ModifierName& modifier : kModifierNames) {
        if ((carbonModifiers & modifier.bit) != 0) {
            text += QLatin1String(modifier.name) + QLatin1Char('+');
        }
    }
    return text + keysymText(keysym);
}

}  // namespace lexmoor::app
