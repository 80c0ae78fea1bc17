#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "community/Post.h"
#include "community/PostComment.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

using wiretest::failsToDecode;

TEST(PostAuthor, NamesFallBackByPresence) {
    struct Row {
        const char* reply;
        PostAuthor expected;
        const char* name;
    };
    const Row rows[] = {
        {R"({"username": "ann"})", PostAuthor{"ann", "ann"}, "ann"},
        {"{}", PostAuthor{std::nullopt, ""}, ""},
        {R"({"display_name": "", "username": "ann"})", PostAuthor{"ann", ""}, ""},
        {R"({"display_name": "Ann", "pen_name": "A. Writer"})",
         PostAuthor{std::nullopt, "Ann", "A. Writer"}, "A. Writer"},
        // A cleared pen name counts as none: the display name shows, never a blank.
        {R"({"display_name": "Ann", "pen_name": ""})", PostAuthor{std::nullopt, "Ann", ""}, "Ann"},
        {R"({"username": null, "display_name": null, "avatar_url": "https://a.example/p.png"})",
         PostAuthor{std::nullopt, "", std::nullopt, "https://a.example/p.png"}, ""},
        // A camel-case spelling the conversion never produces is ignored.
        {R"({"avatarURL": "https://a.example/p.png"})", PostAuthor{std::nullopt, ""}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply);
        const PostAuthor author = wire::decodeReply<PostAuthorDTO>(row.reply).model();
        EXPECT_EQ(author, row.expected);
        EXPECT_EQ(author.name(), row.name);
    }
}

const char* const kPost = R"({"id": "p1", "title": "T", "author": {"username": "ann"},
    "word_count": 120, "likes": 3, "comments": 1, "views": 40, "created_at": "whenever",
    "visibility": "public"})";

Post expectedPost() {
    return Post{"p1", "T", PostAuthor{"ann", "ann"}, 120, 3, 1, 40, false, false, "whenever"};
}

TEST(Post, RepliesBecomePosts) {
    EXPECT_EQ(
        wire::decodeReply<PostEnvelopeDTO>(std::string(R"({"post": )") + kPost + "}").post.model(),
        expectedPost());

    const auto list = wire::decodeReply<PostsResponseDTO>(std::string(R"({"posts": [)") + kPost +
                                                          R"(, {"id": "p2", "title": "U",
        "author": {}, "word_count": 0, "likes": 0, "comments": 0, "views": 0,
        "viewer_liked": true, "viewer_can_edit": null, "created_at": "2025-03-01T18:30:00Z",
        "excerpt": "", "html": "<p>x</p>", "markdown": "x"}]})");
    ASSERT_EQ(list.posts.size(), 2u);
    EXPECT_EQ(list.posts[0].model(), expectedPost());
    EXPECT_EQ(list.posts[1].model(),
              (Post{"p2", "U", PostAuthor{std::nullopt, ""}, 0, 0, 0, 0, true, false,
                    "2025-03-01T18:30:00Z", "", "<p>x</p>", "x"}));

    EXPECT_TRUE(wire::decodeReply<PostsResponseDTO>(R"({"posts": []})").posts.empty());
}

TEST(Post, OneMisfitFailsTheWholeReply) {
    const char* replies[] = {
        "{}",
        R"({"posts": null})",
        R"({"posts": [{"id": "p1", "title": "T", "author": {}, "word_count": 1, "likes": 0,
            "comments": 0, "created_at": "c"}]})",
        R"({"posts": [{"id": "p1", "title": "T", "author": "ann", "word_count": 1, "likes": 0,
            "comments": 0, "views": 0, "created_at": "c"}]})",
        R"({"posts": [{"id": "p1", "title": "T", "word_count": 1, "likes": 0,
            "comments": 0, "views": 0, "created_at": "c"}]})",
        R"({"posts": [{"id": "p1", "title": "T", "author": {}, "word_count": 1.5, "likes": 0,
            "comments": 0, "views": 0, "created_at": "c"}]})",
        R"({"posts": [{"id": "p1", "title": "T", "author": {}, "word_count": 1, "likes": 0,
            "comments": 0, "views": 0, "created_at": "c", "viewer_liked": "yes"}]})",
        R"({"posts": [{"id": 1, "title": "T", "author": {}, "word_count": 1, "likes": 0,
            "comments": 0, "views": 0, "created_at": "c"}]})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(failsToDecode<PostsResponseDTO>(reply));
    }
}

TEST(Post, SmallReplies) {
    const auto like = wire::decodeReply<LikeResponseDTO>(R"({"liked": true, "likes": 4})");
    EXPECT_TRUE(like.liked);
    EXPECT_EQ(like.likes, 4);
    EXPECT_FALSE(wire::decodeReply<ReportResponseDTO>(R"({"reported": false})").reported);
    EXPECT_TRUE(failsToDecode<ReportResponseDTO>("{}"));
    EXPECT_TRUE(failsToDecode<LikeResponseDTO>(R"({"liked": true})"));
    EXPECT_TRUE(failsToDecode<LikeResponseDTO>(R"({"liked": 1, "likes": 4})"));
}

TEST(Post, EqualityAndHashCoverEveryField) {
    const Post base{"p", "T", PostAuthor{"ann", "Ann", "A", "u"}, 1, 2, 3, 4, true, true, "c", "e",
                    "h", "m"};
    records::expectEachFieldChangeBreaksEquality<Post>(
        base,
        {"id", "title", "author", "wordCount", "likes", "comments", "views", "viewerLiked",
         "viewerCanEdit", "createdAt", "excerpt", "html", "markdown"},
        {{"id", [](Post& p) { p.id = "q"; }},
         {"title", [](Post& p) { p.title = "U"; }},
         {"author", [](Post& p) { p.author.penName.reset(); }},
         {"author", [](Post& p) { p.author.username = "bob"; }},
         {"author", [](Post& p) { p.author.displayName = "Bob"; }},
         {"author", [](Post& p) { p.author.avatarURL.reset(); }},
         {"wordCount", [](Post& p) { p.wordCount = 9; }},
         {"likes", [](Post& p) { p.likes = 9; }},
         {"comments", [](Post& p) { p.comments = 9; }},
         {"views", [](Post& p) { p.views = 9; }},
         {"viewerLiked", [](Post& p) { p.viewerLiked = false; }},
         {"viewerCanEdit", [](Post& p) { p.viewerCanEdit = false; }},
         {"createdAt", [](Post& p) { p.createdAt = "d"; }},
         {"excerpt", [](Post& p) { p.excerpt.reset(); }},
         {"html", [](Post& p) { p.html = ""; }},
         {"html", [](Post& p) { p.html.reset(); }},
         {"markdown", [](Post& p) { p.markdown.reset(); }}});
}

TEST(PostComment, RepliesBecomeComments) {
    const auto list = wire::decodeReply<CommentsResponseDTO>(
        R"({"comments": [{"id": "c1", "author": {"username": "ann", "display_name": "Ann"},
            "body": "Nice", "created_at": "t1"},
            {"id": "c2", "author": {}, "body": "", "created_at": ""}]})");
    ASSERT_EQ(list.comments.size(), 2u);
    EXPECT_EQ(list.comments[0].model(),
              (PostComment{"c1", PostAuthor{"ann", "Ann"}, "Nice", "t1"}));
    EXPECT_EQ(list.comments[1].model(), (PostComment{"c2", PostAuthor{std::nullopt, ""}, "", ""}));

    const auto added = wire::decodeReply<CommentEnvelopeDTO>(
        R"({"comment": {"id": "c3", "author": {"pen_name": "P"}, "body": "b",
            "created_at": "t"}})");
    EXPECT_EQ(added.comment.model(),
              (PostComment{"c3", PostAuthor{std::nullopt, "", "P"}, "b", "t"}));

    for (const char* reply : {
             R"({"comments": [{"id": "c1", "author": {}, "body": "b"}]})",
             R"({"comments": [{"id": "c1", "body": "b", "created_at": "t"}]})",
             R"({"comments": [{"id": "c1", "author": null, "body": "b", "created_at": "t"}]})",
             R"({"comment": {}})",
         }) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(failsToDecode<CommentsResponseDTO>(reply));
    }
    EXPECT_TRUE(failsToDecode<CommentEnvelopeDTO>(R"({"comment": {"id": "c"}})"));
}

TEST(PostComment, EqualityAndHashCoverEveryField) {
    const PostComment base{"c", PostAuthor{"ann", "Ann"}, "b", "t"};
    records::expectEachFieldChangeBreaksEquality<PostComment>(
        base, {"id", "author", "body", "createdAt"},
        {{"id", [](PostComment& c) { c.id = "d"; }},
         {"author", [](PostComment& c) { c.author.username.reset(); }},
         {"body", [](PostComment& c) { c.body = "x"; }},
         {"createdAt", [](PostComment& c) { c.createdAt = "u"; }}});
}

}  // namespace
}  // namespace lexmoor
