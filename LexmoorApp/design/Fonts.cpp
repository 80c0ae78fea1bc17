#include "design/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <string>

#include "model/Log.h"

namespace lexmoor::app::design {

namespace {

struct FaceFile {
    const char* path;
    const char* what;  // for the log: never a user's path, only our packaged file's name
};

constexpr FaceFile kInterfaceFaces[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "DejaVuSansMono.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Bold.ttf"},
};
constexpr FaceFile kSymbolFace = {
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
    "materialdesignicons-webfont.ttf"};

// Main thread only, like the font database itself.
bool gInstalled = false;
bool gSymbolsLoaded = false;

bool load(const FaceFile& face) {
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(face.path)) >= 0) {
        return true;
    }
    Log::app().error(std::string("font file missing or unreadable, the desktop's font stands "
                                 "in: ") +
                     face.what);
    return false;
}

}  // namespace

QString interfaceFontFamily() {
    return QStringLiteral("DejaVu Sans");
}

QString monospacedFontFamily() {
    return QStringLiteral("DejaVu Sans Mono");
}

QString symbolFontFamily() {
    return QStringLiteral("Material Design Icons");
}

bool symbolFontAvailable() {
    return gSymbolsLoaded;
}

void installApplicationFonts() {
    if (gInstalled) {
        return;
    }
    gInstalled = true;
    for (const FaceFile& face : kInterfaceFaces) {
        load(face);
    }
    gSymbolsLoaded = load(kSymbolFace);
    QFont font(interfaceFontFamily());
    font.setPixelSize(13);
    // Hinting moves glyph edges to the pixel grid differently per size: none keeps the shapes
    // (and the grabs the tests compare) the same at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    QGuiApplication::setFont(font);
}

}  // namespace lexmoor::app::design
