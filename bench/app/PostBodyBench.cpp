#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <chrono>
#include <string>
#include <vector>

#include "app/profiles/PostBodySamples.h"
#include "community/Post.h"
#include "design/TextStyle.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostCard.h"
#include "screens/profiles/RichTextHTML.h"

// Hostile post bodies on the main thread: what the body view and a feed card do with a
// fragment from the service, from its text to a drawn frame. Each is a share of 100 ms, the
// longest a screen may stall on one post.
namespace lexmoor::bench {
namespace {

using app::screens::PostBodyReader;
namespace rich = app::screens::RichTextHTML;

constexpr double kBudgetSeconds = 0.1;

const std::vector<testing::HostileBody>& bodies() {
    static const std::vector<testing::HostileBody> made = testing::layoutHostileBodies();
    return made;
}

// Lays the document out at `width` as its widget does (asked for its height first, then laid
// out for painting) and draws the first screenful.
void layOutAndDraw(QTextDocument& document, int width, QImage& frame) {
    document.setDocumentMargin(0);
    const qreal previous = document.textWidth();
    document.setTextWidth(width);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
    document.setTextWidth(previous);
    document.setTextWidth(width);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    document.drawContents(&painter, QRectF(0, 0, width, frame.height()));
}

template <class Run>
void measure(benchmark::State& state, Run&& run) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (state.iterations() > 0) {
        state.counters["budget_share"] =
            seconds / static_cast<double>(state.iterations()) / kBudgetSeconds;
    }
}

// The body view: the fragment read, filled into its document, measured and drawn at 680 px.
void BM_PostBodyView(benchmark::State& state, std::size_t index) {
    const QString html = QString::fromStdString(bodies()[index].html);
    QImage frame(680, 600, QImage::Format_ARGB32_Premultiplied);
    measure(state, [&] {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setDefaultFont(app::design::font(app::design::TextStyle::body));
        rich::fill(document, PostBodyReader::read(html));
        layOutAndDraw(document, 680, frame);
    });
}

// A feed card: the preview built (never from the cache: each round is a new post) and drawn
// at 560 px.
void BM_PostCardPreview(benchmark::State& state, std::size_t index) {
    Post post;
    post.html = bodies()[index].html;
    QImage frame(560, 600, QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    measure(state, [&] {
        post.id = "bench-" + std::to_string(index) + "-" + std::to_string(++round);
        const auto preview = app::screens::PostCard::previewFor(post, 200);
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        document.setDefaultFont(app::design::font(app::design::TextStyle::body));
        rich::fill(document, preview->rich);
        layOutAndDraw(document, 560, frame);
    });
}

const bool registered = [] {
    for (std::size_t i = 0; i < bodies().size(); ++i) {
        const std::string kind = bodies()[i].kind;
        benchmark::RegisterBenchmark(("BM_PostBodyView/" + kind).c_str(), BM_PostBodyView, i)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PostCardPreview/" + kind).c_str(), BM_PostCardPreview, i)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace lexmoor::bench
