#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "app/AppStateHarness.h"
#include "app/posts/PostTestSupport.h"
#include "app/profiles/PostBodySamples.h"
#include "app/support/Grab.h"
#include "app/support/SchemeGrab.h"
#include "platform/Waiting.h"
#include "screens/profiles/PostBodyReader.h"
#include "screens/profiles/PostCard.h"
#include "screens/profiles/RichTextBody.h"

namespace lexmoor::testing {
namespace {

using app::screens::PostCard;
using app::screens::RichTextBody;

const QString kEllipsis = QStringLiteral("\u2026");

// Ends the process, naming what it was laying out, when that takes longer than the generous
// timeout: a body that freezes the screen fails the test instead of hanging the run.
class LayoutDeadline {
  public:
    explicit LayoutDeadline(std::string what)
        : what_(std::move(what)), watch_([this] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, kGenerousTimeout, [this] { return done_; })) {
                  std::fprintf(stderr, "Still laying out \"%s\" after the timeout\n",
                               what_.c_str());
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~LayoutDeadline() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        watch_.join();
    }

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;  // guarded by mutex_
    std::thread watch_;
};

// Every body that froze the screen is set on the body view and on a card (its fragment and, as
// plain text, its excerpt), laid out in a scrolling column as the reader and the feed hold them,
// measured and drawn, and shows where it was cut.
TEST(HostileBodyLayout, EveryHostileBodyLaysOutInTheBodyViewAndTheCardAndShowsItsCut) {
    StandInFixture ground;
    int serial = 0;
    for (const auto& hostile : layoutHostileBodies()) {
        SCOPED_TRACE(hostile.kind);
        LayoutDeadline deadline(hostile.kind);
        const std::string id = "hostile-" + std::to_string(++serial);

        // The same text whole as an excerpt, which the card shows as plain text.
        QStringList paragraphs;
        for (const auto& paragraph : app::screens::PostBodyReader::read(hostile.html).paragraphs) {
            paragraphs << paragraph.text();
        }
        Post excerptOnly = hostPost(id + "-excerpt", "Hostile", std::nullopt, ground.bob());
        excerptOnly.excerpt = paragraphs.join(u'\n').toStdString();

        QScrollArea scroller;
        scroller.setWidgetResizable(true);
        auto* column = new QWidget();
        auto* layout = new QVBoxLayout(column);
        auto* body = new RichTextBody(ground.state());
        body->setFragment(QString::fromStdString(hostile.html));
        layout->addWidget(body);
        auto* card = new PostCard(ground.state(),
                                  hostPost(id, "Hostile", hostile.html, ground.bob()), true, [] {});
        layout->addWidget(card);
        auto* plain = new PostCard(ground.state(), excerptOnly, true, [] {});
        layout->addWidget(plain);
        scroller.setWidget(column);

        grab(scroller, {720, 700});
        EXPECT_GT(body->height(), 0);
        EXPECT_GT(card->height(), 0);
        EXPECT_GT(plain->height(), 0);
        EXPECT_TRUE(body->toPlainText().contains(kEllipsis));
        EXPECT_TRUE(card->preview().text().contains(kEllipsis));
        EXPECT_TRUE(plain->preview().text().contains(kEllipsis));
    }
}

// A feed card and the body view of a cut body, to look at.
TEST(HostileBodyLayout, CutBodyPictures) {
    StandInFixture ground;
    Post post = hostPost("cut-picture", "An unbroken line",
                         "<p>It starts like any other story, then: " + std::string(3000, 'a') +
                             " and goes on after the cut.</p><p>A second paragraph.</p>",
                         ground.bob());
    post.wordCount = 16;
    QWidget page;
    page.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addWidget(new PostCard(ground.state(), post, true, [] {}));
    auto* body = new RichTextBody(ground.state());
    body->setFragment(QString::fromStdString(*post.html));
    column->addWidget(body);
    column->addStretch(1);
    saveLightAndDark(page, QStringLiteral("posts-cut-body"), {720, 900});
}

}  // namespace
}  // namespace lexmoor::testing
