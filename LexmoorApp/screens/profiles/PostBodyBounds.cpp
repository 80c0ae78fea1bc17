#include "screens/profiles/PostBodyBounds.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace lexmoor::app::screens {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The characters that end a line wherever they stand (line break class BK, CR, LF and NL).
bool isHardBreak(char16_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

double costOf(const PostBodyRun& run) {
    if (!run.size || !std::isfinite(*run.size) || *run.size <= PostBodyBounds::referenceSize) {
        return 1;
    }
    return *run.size / PostBodyBounds::referenceSize;
}

// The ellipsis takes the look of the text it follows, but never its link.
PostBodyRun ellipsisAfter(const PostBodyRun* look) {
    PostBodyRun run = look != nullptr ? *look : PostBodyRun{};
    run.link.reset();
    run.text = kEllipsis;
    return run;
}

// Copies a body into its bounded form, stretch by stretch, counting lines and characters over
// the whole body.
class Bounder {
  public:
    PostBodyBounds::Result run(const PostBody& body) {
        for (std::size_t p = 0; p < body.paragraphs.size() && !ended_; ++p) {
            const PostBodyParagraph& paragraph = body.paragraphs[p];
            if (p > 0 && ++lines_ > PostBodyBounds::maximumLines) {
                PostBodyParagraph& last = result_.body.paragraphs.back();
                last.append(ellipsisAfter(last.runs.empty() ? nullptr : &last.runs.back()));
                end(PostBodyBounds::Cut::lines);
                break;
            }
            PostBodyParagraph kept;
            kept.alignment = paragraph.alignment;
            kept.headIndent = paragraph.headIndent;
            result_.body.paragraphs.push_back(std::move(kept));
            walk(paragraph);
        }
        return std::move(result_);
    }

  private:
    void end(PostBodyBounds::Cut cut) {
        ended_ = true;
        note(cut);
    }

    void note(PostBodyBounds::Cut cut) {
        if (result_.cut == PostBodyBounds::Cut::none) {
            result_.cut = cut;
        }
    }

    // One paragraph, between its line-break opportunities.
    void walk(const PostBodyParagraph& paragraph) {
        source_ = &paragraph;
        kept_ = &result_.body.paragraphs.back();
        runIndex_ = 0;
        runStart_ = 0;
        const QString text = paragraph.text();
        if (text.isEmpty()) {
            return;
        }
        QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
        qsizetype start = 0;
        while (start < text.size()) {
            finder.setPosition(start);
            qsizetype stop = finder.toNextBoundary();
            if (stop <= start || stop > text.size()) {
                stop = text.size();
            }
            // White space at the end of a stretch hangs past the line's edge: it never forces
            // a break anywhere.
            qsizetype visible = stop;
            while (visible > start && text[visible - 1].isSpace()) {
                --visible;
            }
            if (visible - start > PostBodyBounds::maximumUnbreakable) {
                qsizetype keep = start + PostBodyBounds::maximumUnbreakable;
                if (QChar::isHighSurrogate(text[keep - 1].unicode())) {
                    --keep;
                }
                if (!copy(text, start, keep)) {
                    return;
                }
                note(PostBodyBounds::Cut::word);
                if (!ellipsis(lookAt(keep - 1)) || !copy(text, visible, stop)) {
                    return;
                }
            } else if (!copy(text, start, stop)) {
                return;
            }
            start = stop;
        }
    }

    // The ellipsis after a cut word, counted like any character; false when it is the last
    // one there is room for, and so ends the body.
    bool ellipsis(const PostBodyRun* look) {
        PostBodyRun mark = ellipsisAfter(look);
        const double cost = costOf(mark);
        kept_->append(std::move(mark));
        if (characters_ + cost > PostBodyBounds::maximumCharacters) {
            end(PostBodyBounds::Cut::characters);
            return false;
        }
        characters_ += cost;
        return true;
    }

    // The source run holding position `at` of the current paragraph's text; positions only
    // move forward within a paragraph.
    const PostBodyRun* lookAt(qsizetype at) {
        const auto& runs = source_->runs;
        while (runIndex_ < runs.size() && runStart_ + runs[runIndex_].text.size() <= at) {
            runStart_ += runs[runIndex_].text.size();
            ++runIndex_;
        }
        return runIndex_ < runs.size() ? &runs[runIndex_] : nullptr;
    }

    // Keeps text[from, to) with the looks of its runs; false when a bound ended the body.
    bool copy(const QString& text, qsizetype from, qsizetype to) {
        while (from < to) {
            const PostBodyRun* run = lookAt(from);
            if (run == nullptr) {
                return true;
            }
            const qsizetype pieceEnd = std::min(to, runStart_ + run->text.size());
            const double cost = costOf(*run);
            std::optional<PostBodyBounds::Cut> cut;
            qsizetype i = from;
            for (; i < pieceEnd; ++i) {
                const char16_t c = text[i].unicode();
                if (isHardBreak(c) && !(c == u'\n' && i > 0 && text[i - 1] == u'\r')) {
                    if (lines_ + 1 > PostBodyBounds::maximumLines) {
                        cut = PostBodyBounds::Cut::lines;
                        break;
                    }
                    ++lines_;
                }
                if (characters_ + cost > PostBodyBounds::maximumCharacters) {
                    cut = PostBodyBounds::Cut::characters;
                    break;
                }
                characters_ += cost;
            }
            if (cut && i > from && QChar::isHighSurrogate(text[i - 1].unicode())) {
                --i;
            }
            PostBodyRun piece = *run;
            piece.text = text.sliced(from, i - from);
            kept_->append(std::move(piece));
            if (cut) {
                kept_->append(ellipsisAfter(run));
                end(*cut);
                return false;
            }
            from = pieceEnd;
        }
        return true;
    }

    PostBodyBounds::Result result_;
    qsizetype lines_ = 0;
    double characters_ = 0;
    bool ended_ = false;
    const PostBodyParagraph* source_ = nullptr;
    PostBodyParagraph* kept_ = nullptr;
    std::size_t runIndex_ = 0;
    qsizetype runStart_ = 0;
};

}  // namespace

PostBodyBounds::Result PostBodyBounds::bounded(const PostBody& body) {
    return Bounder().run(body);
}

QString PostBodyBounds::bounded(const QString& plain) {
    PostBodyRun run;
    run.text = plain;
    PostBody body;
    body.paragraphs.emplace_back().append(std::move(run));
    const Result result = bounded(body);
    return result.body.paragraphs.empty() ? QString() : result.body.paragraphs.front().text();
}

}  // namespace lexmoor::app::screens
