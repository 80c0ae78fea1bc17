#include <gtest/gtest.h>

#include <QToolButton>

#include "app/profiles/AuthorPageTestSupport.h"
#include "community/RecentActivityBars.h"
#include "design/BrandButton.h"
#include "service/Response.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

std::int64_t annBooks(StandInFixture& ground) {
    return ground.serviceCount("SELECT COUNT(*) FROM books WHERE user_id = ?;",
                               {SQLValue::text(ground.ann().userID)});
}

TEST(AuthorPageBooks, ASourceIsSentTrimmedAndAFailedAddKeepsTheText) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "ann", true);
    QLineEdit& field = *rig.page->bookField();
    app::design::BrandButton& add = *rig.page->bookAddButton();
    rig.type(&field, QStringLiteral(" \t "));
    EXPECT_FALSE(add.isEnabled());

    rig.type(&field, QStringLiteral("not a book"));
    ASSERT_TRUE(add.isEnabled());
    add.click();
    rig.settle();
    EXPECT_EQ(rig.page->bookMessageLabel().text(),
              QStringLiteral("Give an ISBN or the address of the book's page."));
    EXPECT_TRUE(rig.page->bookMessageLabel().isVisible());
    EXPECT_EQ(field.text(), QStringLiteral("not a book"));
    EXPECT_EQ(annBooks(ground), 0);

    rig.type(&field, QStringLiteral("  9780140449136\t"));
    add.click();
    rig.settle();
    EXPECT_EQ(annBooks(ground), 1);
    const auto log = ground.standIn().requests();
    ASSERT_FALSE(log.empty());
    const auto sent = std::find_if(log.rbegin(), log.rend(), [](const service::Request& request) {
        return request.method == "POST" && request.target == "/v1/me/books";
    });
    ASSERT_NE(sent, log.rend());
    EXPECT_NE(sent->body.find("\"9780140449136\""), std::string::npos) << sent->body;
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_FALSE(rig.page->bookMessageLabel().isVisible());
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("bookTitle")),
              QStringList{QStringLiteral("ISBN 9780140449136")});
}

TEST(AuthorPageBooks, ARefusedRemovalIsSilent) {
    StandInFixture ground;
    ASSERT_EQ(
        ground.send(&ground.ann(), "POST", "/v1/me/books", json::Value{{"source", "9780140449136"}})
            .statusCode,
        201);
    AuthorPageRig rig(ground, "ann", true);
    const auto remove = visibleNamed<QToolButton>(*rig.page, QStringLiteral("bookRemove"));
    ASSERT_EQ(remove.size(), 1);
    // Every cover has one: to a screen reader it names the book it removes.
    EXPECT_EQ(remove[0]->accessibleName(),
              QStringLiteral("Remove book ") +
                  visibleTexts(*rig.page, QStringLiteral("bookTitle")).value(0));
    const std::string id = rig.model().displayedBooks().at(0).id;
    ground.standIn().failNext("DELETE", "/v1/me/books/" + id, 500);
    remove[0]->click();
    rig.settle();
    EXPECT_EQ(annBooks(ground), 1);
    EXPECT_EQ(rig.model().displayedBooks().size(), 1u);
    EXPECT_FALSE(rig.page->bookMessageLabel().isVisible());
    EXPECT_EQ(ground.state().alertMessage(), std::nullopt);

    visibleNamed<QToolButton>(*rig.page, QStringLiteral("bookRemove"))[0]->click();
    rig.settle();
    EXPECT_EQ(annBooks(ground), 0);
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("noBooks")),
              QStringList{QStringLiteral("No books yet.")});
}

TEST(AuthorPageBooks, AVisitorSeesTheBooksWithoutTheEditors) {
    StandInFixture ground;
    ground.makeWriter("cy@example.com", "cy_writes", "Cy");
    AuthorPageRig empty(ground, "cy_writes", false);
    EXPECT_EQ(visibleTexts(*empty.page, QStringLiteral("noBooks")),
              QStringList{QStringLiteral("No books yet.")});

    ASSERT_EQ(ground
                  .send(&ground.bob(), "POST", "/v1/me/books",
                        json::Value{{"source", "https://books.example/river"}})
                  .statusCode,
              201);
    AuthorPageRig rig(ground, "bob", false);
    EXPECT_EQ(visibleTexts(*rig.page, QStringLiteral("bookTitle")),
              QStringList{QStringLiteral("books.example")});
    EXPECT_EQ(rig.page->bookField(), nullptr);
    EXPECT_EQ(rig.page->bookAddButton(), nullptr);
    EXPECT_TRUE(visibleNamed<QToolButton>(*rig.page, QStringLiteral("bookRemove")).isEmpty());
    EXPECT_FALSE(rig.page->bookMessageLabel().isVisible());
}

struct RecentCase {
    const char* name;
    json::Value recent;
    bool shown;
    QString subtitle;
    QString week;
    bool bars;
};

TEST(AuthorPageRecent, TheCardShowsOnlyForOutputAndKeepsSigns) {
    const RecentCase cases[] = {
        {"one day, a loss",
         {{"days", 1},
          {"series", json::Value::array()},
          {"week_net_words", -1200},
          {"month_net_words", 0},
          {"active_days", 1}},
         true,
         QStringLiteral("Last 1 day"),
         QStringLiteral("-1,200"),
         false},
        {"a series draws bars",
         {{"days", 7},
          {"series", json::Value::array({{{"date", "2025-03-11"}, {"value", 5}}})},
          {"week_net_words", 5},
          {"month_net_words", 5},
          {"active_days", 0}},
         true,
         QStringLiteral("Last 7 days"),
         QStringLiteral("5"),
         true},
        {"a week alone hides it",
         {{"days", 30},
          {"series", json::Value::array()},
          {"week_net_words", 300},
          {"month_net_words", 0},
          {"active_days", 0}},
         false,
         QString(),
         QString(),
         false},
    };
    for (const RecentCase& row : cases) {
        SCOPED_TRACE(row.name);
        StandInFixture ground;
        ground.standIn().addRoute(
            "GET", "/v1/users/bob", service::Access::open,
            [recent = row.recent](const service::Request&, service::ServiceContext&) {
                return service::Response::json(
                    {{"profile",
                      {{"username", "bob"}, {"display_name", "Bob"}, {"recent", recent}}}});
            });
        AuthorPageRig rig(ground, "bob", false);
        EXPECT_EQ(rig.page->recentCard().isVisible(), row.shown);
        if (!row.shown) {
            continue;
        }
        EXPECT_TRUE(visibleTexts(rig.page->recentCard(), QStringLiteral("recentWeek")) ==
                    QStringList{row.week});
        QStringList texts;
        for (const QLabel* label : rig.page->recentCard().findChildren<QLabel*>()) {
            texts.append(label->text());
        }
        EXPECT_TRUE(texts.contains(row.subtitle)) << texts.join(u'|').toStdString();
        EXPECT_EQ(rig.page->recentBars().isVisible(), row.bars);
    }
}

}  // namespace
}  // namespace lexmoor::testing
