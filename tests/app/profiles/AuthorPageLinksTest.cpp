#include <gtest/gtest.h>

#include <QComboBox>
#include <QEnterEvent>
#include <QToolButton>

#include "app/profiles/AuthorPageTestSupport.h"
#include "app/support/Grab.h"
#include "design/BrandButton.h"
#include "fakes/FakeUrlOpener.h"
#include "screens/profiles/AuthorLinkButton.h"
#include "shell/AppState.h"

namespace lexmoor::testing {
namespace {

using app::screens::AuthorLinkButton;

// The own links at the stand-in, in their order, as "label|url|kind".
std::vector<std::string> storedLinks(StandInFixture& ground) {
    std::vector<std::string> links;
    const std::int64_t count = ground.serviceCount("SELECT COUNT(*) FROM profile_links;");
    for (std::int64_t position = 0; position < count; ++position) {
        links.push_back(
            ground
                .serviceText("SELECT label || '|' || url || '|' || kind FROM "
                             "profile_links WHERE user_id = ? AND position = ?;",
                             {SQLValue::text(ground.ann().userID), SQLValue::integer(position)})
                .value_or("?"));
    }
    return links;
}

void giveAnnLinks(StandInFixture& ground, std::initializer_list<const char*> labels) {
    json::Value list = json::Value::array();
    for (const char* label : labels) {
        list.push_back({{"label", label},
                        {"url", std::string("https://") + label + ".example"},
                        {"kind", "website"}});
    }
    ASSERT_EQ(ground.send(&ground.ann(), "PATCH", "/v1/me/profile", json::Value{{"links", list}})
                  .statusCode,
              200);
    ground.state().refreshCommunityProfile();
    ground.settle();
}

QList<QToolButton*> controls(const AuthorPageRig& rig, const char* name) {
    return visibleNamed<QToolButton>(*rig.page, QString::fromLatin1(name));
}

TEST(AuthorPageLinks, TheAddressDecidesWhetherAddIsOffered) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "ann", true);
    struct Case {
        const char* typed;
        bool enabled;
    };
    const Case cases[] = {
        {"HTTPS://X.org", true}, {"http://", true}, {"  https://x.org\t", true}, {"ftp://x", false},
        {"x.org", false},        {"", false},       {"\nhttps://x.org", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.typed);
        rig.type(rig.page->linkURLField(), QString::fromUtf8(row.typed));
        EXPECT_EQ(rig.page->linkSubmitButton()->isEnabled(), row.enabled);
    }
}

TEST(AuthorPageLinks, AddSendsTheAddressAsTypedAndAnEmptyLabelTakesIt) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "ann", true);
    rig.type(rig.page->linkURLField(), QStringLiteral("  HTTPS://X.org "));
    rig.type(rig.page->linkLabelField(), QStringLiteral("   "));
    rig.page->linkKindPicker()->setCurrentIndex(1);
    Q_EMIT rig.page->linkKindPicker()->activated(1);
    rig.page->linkSubmitButton()->click();
    rig.settle();
    EXPECT_EQ(storedLinks(ground),
              std::vector<std::string>{"HTTPS://X.org|HTTPS://X.org|newsletter"});
    // The editor is reset after the save.
    EXPECT_TRUE(rig.page->linkURLField()->text().isEmpty());
    EXPECT_EQ(rig.model().newLinkKind(), "website");
    EXPECT_EQ(rig.page->linkKindPicker()->currentIndex(), 0);
    ASSERT_EQ(rig.page->findChildren<AuthorLinkButton*>().size(), 1);
}

TEST(AuthorPageLinks, ASaveKeepsThePositionAndChevronsStopAtTheEnds) {
    StandInFixture ground;
    giveAnnLinks(ground, {"one", "two", "three"});
    AuthorPageRig rig(ground, "ann", true);
    const auto ups = controls(rig, "linkUp");
    const auto downs = controls(rig, "linkDown");
    ASSERT_EQ(ups.size(), 3);
    EXPECT_EQ((std::vector<bool>{ups[0]->isEnabled(), ups[1]->isEnabled(), ups[2]->isEnabled()}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(
        (std::vector<bool>{downs[0]->isEnabled(), downs[1]->isEnabled(), downs[2]->isEnabled()}),
        (std::vector<bool>{true, true, false}));
    // Every row has these: to a screen reader each names the link it acts on.
    const std::pair<const char*, const char*> spoken[] = {
        {"linkUp", "Move up two"},
        {"linkDown", "Move down two"},
        {"linkEdit", "Edit link two"},
        {"linkRemove", "Remove link two"},
    };
    for (const auto& [control, name] : spoken) {
        SCOPED_TRACE(control);
        EXPECT_EQ(controls(rig, control)[1]->accessibleName(), QString::fromUtf8(name));
    }

    controls(rig, "linkEdit")[1]->click();
    EXPECT_EQ(rig.page->linkSubmitButton()->text(), QStringLiteral("Save"));
    EXPECT_TRUE(rig.page->linkCancelButton()->isVisible());
    EXPECT_EQ(rig.page->linkURLField()->text(), QStringLiteral("https://two.example"));
    rig.type(rig.page->linkLabelField(), QStringLiteral("Two & more"));
    rig.page->linkSubmitButton()->click();
    rig.settle();
    EXPECT_EQ(storedLinks(ground),
              (std::vector<std::string>{"one|https://one.example|website",
                                        "Two & more|https://two.example|website",
                                        "three|https://three.example|website"}));
    EXPECT_EQ(rig.page->linkSubmitButton()->text(), QStringLiteral("Add"));

    controls(rig, "linkDown")[0]->click();
    rig.settle();
    EXPECT_EQ(storedLinks(ground)[0], "Two & more|https://two.example|website");
}

TEST(AuthorPageLinks, RemovingTheEditedLinkResetsTheEditor) {
    StandInFixture ground;
    giveAnnLinks(ground, {"one", "two"});
    AuthorPageRig rig(ground, "ann", true);
    controls(rig, "linkEdit")[1]->click();
    // Removing another link leaves the editor as it was.
    rig.model().removeLink(rig.model().displayedLinks()[0]);
    EXPECT_TRUE(rig.model().editingLink().has_value());
    EXPECT_EQ(rig.page->linkSubmitButton()->text(), QStringLiteral("Save"));
    controls(rig, "linkRemove")[1]->click();
    EXPECT_FALSE(rig.model().editingLink().has_value());
    EXPECT_TRUE(rig.page->linkURLField()->text().isEmpty());
    EXPECT_EQ(rig.page->linkSubmitButton()->text(), QStringLiteral("Add"));
    rig.settle();
}

TEST(AuthorPageLinks, ARefusedSaveShowsTheServiceMessageAndKeepsTheInput) {
    StandInFixture ground;
    AuthorPageRig rig(ground, "ann", true);
    ground.standIn().failNext("PATCH", "/v1/me/profile", 422, "bad_link",
                              "That <b>link</b> is refused.");
    rig.type(rig.page->linkURLField(), QStringLiteral("https://x.org"));
    rig.page->linkSubmitButton()->click();
    rig.settle();
    EXPECT_EQ(rig.page->linkMessageLabel().text(), QStringLiteral("That <b>link</b> is refused."));
    EXPECT_EQ(rig.page->linkMessageLabel().textFormat(), Qt::PlainText);
    EXPECT_TRUE(rig.page->linkMessageLabel().isVisible());
    EXPECT_EQ(rig.page->linkURLField()->text(), QStringLiteral("https://x.org"));
    // The next successful operation clears it.
    rig.page->linkSubmitButton()->click();
    rig.settle();
    EXPECT_FALSE(rig.page->linkMessageLabel().isVisible());
}

TEST(AuthorPageLinks, AVisitorsClickIsRecordedButOnlyWebAddressesOpen) {
    StandInFixture ground;
    ASSERT_EQ(
        ground
            .send(&ground.bob(), "PATCH", "/v1/me/profile",
                  json::Value{
                      {"links",
                       json::Value::array({
                           {{"label", "Files"}, {"url", "file:///etc/passwd"}, {"kind", "odd"}},
                           {{"label", "Blog"}, {"url", "https://bob.example"}, {"kind", "social"}},
                       })}})
            .statusCode,
        200);
    AuthorPageRig rig(ground, "bob", false);
    const auto buttons = rig.page->findChildren<AuthorLinkButton*>();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(visibleNamed<QToolButton>(*rig.page, QStringLiteral("linkEdit")).isEmpty());
    // An unknown kind draws the plain link symbol.
    EXPECT_EQ(buttons[0]->link().systemImage(), "link");
    EXPECT_TRUE(buttons[0]->toolTip().contains(QStringLiteral("file:///etc/passwd")))
        << buttons[0]->toolTip().toStdString();

    const std::size_t openedBefore = ground.urlOpener().opened.size();
    const auto files = ground.serviceText("SELECT id FROM profile_links WHERE label = 'Files';");
    ASSERT_TRUE(files);
    buttons[0]->click();
    rig.settle();
    EXPECT_EQ(ground.urlOpener().opened.size(), openedBefore);
    EXPECT_EQ(rig.requests("POST", "/v1/users/bob/links/" + *files + "/click"), 1u);

    buttons[1]->click();
    rig.settle();
    ASSERT_EQ(ground.urlOpener().opened.size(), openedBefore + 1);
    EXPECT_EQ(ground.urlOpener().opened.back(), "https://bob.example");
}

TEST(AuthorPageLinks, HoveringShowsTheAddressInPlaceOfTheLabel) {
    qtTestApplication();
    AuthorLinkButton button(AuthorLink{std::string("l1"), "My <i>site</i>",
                                       "https://example.org/a/very/long/path", "website"});
    button.resize(160, 22);
    EXPECT_EQ(button.shownText(), QStringLiteral("My <i>site</i>"));
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    const QImage still = renderTransparent(button);
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.shownText(), QStringLiteral("https://example.org/a/very/long/path"));
    EXPECT_NE(renderTransparent(button), still);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.shownText(), QStringLiteral("My <i>site</i>"));
}

}  // namespace
}  // namespace lexmoor::testing
