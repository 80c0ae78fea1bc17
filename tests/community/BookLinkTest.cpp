#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "WireTestSupport.h"
#include "community/BookLink.h"
#include "model/RecordChecks.h"

namespace lexmoor {
namespace {

TEST(BookLink, RepliesBecomeBooks) {
    const auto list = wire::decodeReply<BooksResponseDTO>(
        R"({"books": [
            {"id": "b1", "title": "T", "author": "A", "isbn": "not-an-isbn",
             "url": "https://shop.example/b", "cover_url": "/covers/b1.jpg"},
            {"id": "b1", "title": "U", "cover_url": "https://cdn.example/c.jpg"},
            {"id": "b2", "title": "", "author": null}]})");
    ASSERT_EQ(list.books.size(), 3u);
    EXPECT_EQ(list.books[0].model(), (BookLink{"b1", "T", "A", "not-an-isbn",
                                               "https://shop.example/b", "/covers/b1.jpg"}));
    EXPECT_EQ(list.books[1].model(), (BookLink{"b1", "U", std::nullopt, std::nullopt, std::nullopt,
                                               "https://cdn.example/c.jpg"}));
    EXPECT_EQ(list.books[2].model(), (BookLink{"b2", ""}));
    EXPECT_TRUE(wire::decodeReply<BooksResponseDTO>(R"({"books": []})").books.empty());

    EXPECT_EQ(
        wire::decodeReply<BookEnvelopeDTO>(R"({"book": {"id": "b", "title": "T"}})").book.model(),
        (BookLink{"b", "T"}));
}

TEST(BookLink, OneMisfitFailsTheWholeReply) {
    const wiretest::ReplyCase rows[] = {
        {"no books", "{}", false},
        {"no title", R"({"books": [{"id": "b1", "title": "T"}, {"id": "b2"}]})", false},
        {"null id", R"({"books": [{"id": null, "title": "T"}]})", false},
        {"numeric isbn", R"({"books": [{"id": "b", "title": "T", "isbn": 9780000000000}]})", false},
        {"cover object", R"({"books": [{"id": "b", "title": "T", "cover_url": {}}]})", false},
    };
    for (const auto& row : rows) {
        wiretest::expectDecodes<BooksResponseDTO>(row);
    }
    EXPECT_TRUE(wiretest::failsToDecode<BookEnvelopeDTO>(R"({"book": {"title": "T"}})"));
    EXPECT_TRUE(wiretest::failsToDecode<BookEnvelopeDTO>(R"({"books": []})"));
}

TEST(BookLink, EqualityAndHashCoverEveryField) {
    const BookLink base{"b", "T", "A", "I", "U", "C"};
    records::expectEachFieldChangeBreaksEquality<BookLink>(
        base, {"id", "title", "author", "isbn", "url", "coverPath"},
        {{"id", [](BookLink& b) { b.id = "c"; }},
         {"title", [](BookLink& b) { b.title = "X"; }},
         {"author", [](BookLink& b) { b.author.reset(); }},
         {"isbn", [](BookLink& b) { b.isbn.reset(); }},
         {"url", [](BookLink& b) { b.url = ""; }},
         {"coverPath", [](BookLink& b) { b.coverPath.reset(); }}});
}

}  // namespace
}  // namespace lexmoor
