#include "screens/profiles/PostWords.h"

#include <QTextBoundaryFinder>

namespace lexmoor::app::screens {
namespace {

bool isWhiteSpaceCluster(QStringView text, qsizetype at) {
    char32_t code = text[at].unicode();
    if (QChar::isHighSurrogate(code) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        code = QChar::surrogateToUcs4(text[at], text[at + 1]);
    }
    return QChar::isSpace(code);
}

// Calls `visit(start)` at the start of every word until it returns false.
template <class Visit>
void forEachWordStart(QStringView text, Visit visit) {
    if (text.isEmpty()) {
        return;
    }
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    bool inWord = false;
    qsizetype at = 0;
    while (at >= 0 && at < text.size()) {
        const bool space = isWhiteSpaceCluster(text, at);
        if (!inWord && !space && !visit(at)) {
            return;
        }
        inWord = !space;
        clusters.setPosition(at);
        const qsizetype next = clusters.toNextBoundary();
        at = next > at ? next : at + 1;
    }
}

}  // namespace

qsizetype PostWords::count(QStringView text) {
    qsizetype words = 0;
    forEachWordStart(text, [&](qsizetype) {
        ++words;
        return true;
    });
    return words;
}

std::optional<qsizetype> PostWords::start(QStringView text, qsizetype limit) {
    std::optional<qsizetype> found;
    qsizetype words = 0;
    forEachWordStart(text, [&](qsizetype at) {
        ++words;
        if (words > limit) {
            found = at;
            return false;
        }
        return true;
    });
    return found;
}

QString PostWords::preview(const QString& text, qsizetype limit) {
    const auto cut = start(text, limit);
    if (!cut) {
        return text;
    }
    return text.first(*cut).trimmed() + QChar(0x2026);
}

}  // namespace lexmoor::app::screens
