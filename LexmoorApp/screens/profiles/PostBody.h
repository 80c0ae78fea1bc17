#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace lexmoor::app::screens {

// A post body's rich text, independent of any widget: what the fragment sent to the service can
// say and nothing more. The editor's document, the body view and the card all pass through it,
// so the wire form is written and read in one place each (PostBodyWriter, PostBodyReader).

// Left alignment is the natural one: the fragment writes nothing for either.
enum class PostBodyAlignment { natural, right, center, justify };

// sRGB components, each 0...1 as the platform colour gives them (the writer clamps).
struct PostBodyColour {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const PostBodyColour&, const PostBodyColour&) = default;
};

// -1 subscript, 0 on the baseline, +1 superscript: only the sign of an offset travels.
enum class PostBodyBaseline { sub = -1, none = 0, super = 1 };

struct PostBodyRun {
    QString text;
    // No family (and no size) means the body text style.
    std::optional<QString> family;
    // In points, which the interface draws as device-independent pixels.
    std::optional<double> size;
    bool bold = false;
    bool italic = false;
    std::optional<PostBodyColour> colour;
    bool underline = false;
    bool strikethrough = false;
    PostBodyBaseline baseline = PostBodyBaseline::none;
    // Only web addresses (http, https) ever reach here from the reader or the document.
    std::optional<QString> link;

    // Equal apart from the text: two such neighbours are one run.
    bool sameLook(const PostBodyRun& other) const;
    friend bool operator==(const PostBodyRun&, const PostBodyRun&) = default;
};

struct PostBodyParagraph {
    PostBodyAlignment alignment = PostBodyAlignment::natural;
    // In points.
    double headIndent = 0;
    std::vector<PostBodyRun> runs;

    bool isEmpty() const;
    QString text() const;
    // Adds a run, joining it to the last one when they look the same; empty runs are dropped.
    void append(PostBodyRun run);
    friend bool operator==(const PostBodyParagraph&, const PostBodyParagraph&) = default;
};

struct PostBody {
    // No paragraphs is the empty body; one empty paragraph is a body of one empty line.
    std::vector<PostBodyParagraph> paragraphs;

    bool isEmpty() const { return paragraphs.empty(); }
    friend bool operator==(const PostBody&, const PostBody&) = default;
};

}  // namespace lexmoor::app::screens
