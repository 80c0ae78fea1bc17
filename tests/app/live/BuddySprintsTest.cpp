// The sprint page's buddy card: its texts, its rows as the service reports them, the controls
// that stay disabled while their call is under way, and the whole round with another writer at
// the stand-in service.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "app/CommunityHarness.h"
#include "app/support/Grab.h"
#include "app/support/NamedLabels.h"
#include "app/support/ZoneAndLocale.h"
#include "design/BrandButton.h"
#include "design/DateFieldKeys.h"
#include "design/Format.h"
#include "live/BuddySprintsSection.h"
#include "live/SprintView.h"
#include "model/Json.h"
#include "service-client/InMemorySecretStore.h"

namespace lexmoor::testing {
namespace {

using app::BuddySprintsSection;

BuddySprint buddySprint(std::optional<std::string> username,
                        std::optional<std::string> displayName) {
    BuddySprint sprint;
    sprint.id = "s1";
    sprint.buddyUsername = std::move(username);
    sprint.buddyDisplayName = std::move(displayName);
    sprint.startsAt = Date(1741786800);  // 2025-03-12 13:40 UTC, 9:40 in New York
    sprint.durationSeconds = 1500;
    sprint.status = BuddySprint::Status::accepted;
    return sprint;
}

// The rows of one kind, in order; a rebuilt list lets go of its old rows at once.
std::vector<QWidget*> rowsNamed(QWidget& root, const char* name) {
    const QList<QWidget*> rows = root.findChildren<QWidget*>(QString::fromLatin1(name));
    return {rows.begin(), rows.end()};
}

app::design::BrandButton* buttonIn(QWidget& root, const char* name) {
    return root.findChild<app::design::BrandButton*>(QString::fromLatin1(name));
}

TEST(BuddySprintText, PlannedLinesAndLocalSprintLengths) {
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    struct Case {
        std::int64_t duration;
        const char* line;
        double localSeconds;
    };
    const Case cases[] = {
        {1500, "Mar 12 · 9:40 AM · 25 min", 1500}, {90, "Mar 12 · 9:40 AM · 1 min", 60},
        {30, "Mar 12 · 9:40 AM · 0 min", 60},      {3599, "Mar 12 · 9:40 AM · 59 min", 3540},
        {-30, "Mar 12 · 9:40 AM · 0 min", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        BuddySprint sprint = buddySprint("ink", std::nullopt);
        sprint.durationSeconds = c.duration;
        EXPECT_EQ(BuddySprintsSection::plannedLine(sprint), QString::fromUtf8(c.line));
        EXPECT_EQ(BuddySprintsSection::localSprintSeconds(c.duration), c.localSeconds);
    }
}

TEST(BuddySprintText, ProgressNamesAndCounts) {
    struct Progress {
        bool yours;
        bool theirs;
        const char* line;
    };
    const Progress progress[] = {
        {false, false, "you pending · Inkwell pending"},
        {true, false, "you done · Inkwell pending"},
        {false, true, "you pending · Inkwell done"},
        {true, true, "you done · Inkwell done"},
    };
    for (const Progress& p : progress) {
        SCOPED_TRACE(p.line);
        BuddySprint sprint = buddySprint("ink", "Inkwell");
        sprint.yourCompleted = p.yours;
        sprint.theirCompleted = p.theirs;
        EXPECT_EQ(BuddySprintsSection::progressText(sprint), QString::fromUtf8(p.line));
    }

    struct Name {
        std::optional<std::string> username;
        std::optional<std::string> displayName;
        const char* invitation;
    };
    const Name names[] = {
        {"ink", "Inkwell", "Inkwell invited you"},
        {"ink", std::nullopt, "ink invited you"},
        {"ink", "", " invited you"},  // an empty name is still a name
        {std::nullopt, std::nullopt, "your buddy invited you"},
    };
    for (const Name& n : names) {
        SCOPED_TRACE(n.invitation);
        EXPECT_EQ(BuddySprintsSection::invitationText(buddySprint(n.username, n.displayName)),
                  QString::fromUtf8(n.invitation));
    }

    const std::pair<std::optional<std::int64_t>, std::optional<const char*>> counts[] = {
        {std::nullopt, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {1, "1 synchronized sprint completed"},
        {3, "3 synchronized sprints completed"},
    };
    for (const auto& [count, text] : counts) {
        SCOPED_TRACE(count.value_or(-99));
        const std::optional<QString> shown = BuddySprintsSection::completedText(count);
        EXPECT_EQ(shown.has_value(), text.has_value());
        if (shown && text) {
            EXPECT_EQ(*shown, *text);
        }
    }
}

// One sprint as the service sends it.
std::string sprintJSON(const std::string& id, const std::string& role, const std::string& status,
                       const std::string& buddy, bool yours = false) {
    return R"({"id":")" + id + R"(","role":")" + role + R"(","buddy_username":")" + buddy +
           R"(","starts_at":"2026-05-28T21:00:00Z","duration_seconds":1500,"status":")" + status +
           R"(","your_completed":)" + (yours ? "true" : "false") + R"(,"their_completed":false})";
}

// Signed in at a scripted service with a list of buddy sprints; the card shown off screen.
struct ScriptedCard {
    explicit ScriptedCard(const std::string& sprints, std::int64_t completed = 0)
        : service(harness) {
        service.answer("GET", "/v1/sprints",
                       HTTPResponse{200, R"({"sprints":[)" + sprints + R"(],"completed_count":)" +
                                             std::to_string(completed) + "}"});
        harness.make();
        harness.state->start();
        harness.settle();
        card = std::make_unique<BuddySprintsSection>(*harness.state);
        card->setAttribute(Qt::WA_DontShowOnScreen);
        card->resize(900, 400);
        card->show();
        harness.settle();
    }

    AppStateHarness harness;
    ScriptedService service;
    std::unique_ptr<BuddySprintsSection> card;
};

TEST(BuddySprintsSection, RowsFollowTheListAndOtherWritersNamesStayPlain) {
    // The field's texts are compared in one known locale, whatever an earlier test left.
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    ScriptedCard rig(sprintJSON("in", "guest", "invited", "<b>x</b>") + "," +
                         sprintJSON("acc", "guest", "accepted", "cy") + "," +
                         sprintJSON("out", "host", "invited", "dee") + "," +
                         sprintJSON("gone", "host", "declined", "eve"),
                     3);
    BuddySprintsSection& card = *rig.card;
    ASSERT_EQ(requestsTo(rig.harness, "GET", "/v1/sprints").size(), 1u) << "one ask on appearing";

    const auto incoming = rowsNamed(card, "incomingInvite");
    ASSERT_EQ(incoming.size(), 1u);
    auto* name = incoming[0]->findChild<QLabel*>(QStringLiteral("buddyName"));
    EXPECT_EQ(name->text(), "<b>x</b> invited you");
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    // The planned list: own open invitations first, then the accepted ones; declined: none.
    const auto outgoing = rowsNamed(card, "outgoingInvite");
    const auto accepted = rowsNamed(card, "acceptedSprint");
    ASSERT_EQ(outgoing.size(), 1u);
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(labelText(*outgoing[0], "buddyWaiting"), "Waiting for dee");
    EXPECT_EQ(labelText(*accepted[0], "buddyProgress"),
              QString::fromUtf8("you pending · cy pending"));
    EXPECT_NE(buttonIn(*accepted[0], "buddyMarkDone"), nullptr);
    EXPECT_EQ(labelText(card, "buddyCount"), "3 synchronized sprints completed");

    // Typing: whitespace alone is no name.
    QLineEdit& username = card.usernameField();
    username.setText(QStringLiteral(" \t "));
    EXPECT_FALSE(card.inviteButton().isEnabled());
    username.setText(QStringLiteral("  inkwell  "));
    EXPECT_TRUE(card.inviteButton().isEnabled());
    EXPECT_EQ(card.lengthStepper().text(), "25 min");
    // The day, the hour and the minute, whatever the locale's time format holds.
    EXPECT_FALSE(card.startEdit().displayFormat().contains(QLatin1Char('s')))
        << card.startEdit().displayFormat().toStdString();
    EXPECT_TRUE(card.startEdit().displayFormat().contains(QLatin1Char('m')));
    // Written as every other moment is: the day as in text, then the time.
    const Date planned = buddySprint("cy", std::nullopt).startsAt;
    card.startEdit().setDateTime(app::design::Format::localDateTime(planned));
    const QString day = app::design::Format::shortDayYear(planned) + QLatin1Char(' ');
    const QString text = card.startEdit().text();
    ASSERT_TRUE(text.startsWith(day))
        << text.toStdString() << " as " << card.startEdit().displayFormat().toStdString();
    // The locale's time of day to the minute: where it writes seconds, the field leaves them out.
    EXPECT_TRUE(app::design::Format::time(planned).startsWith(text.mid(day.size())))
        << text.toStdString();
    card.lengthStepper().setValue(200);
    EXPECT_EQ(card.lengthStepper().value(), 120);
    card.lengthStepper().setValue(1);
    EXPECT_EQ(card.lengthStepper().value(), 5);
    card.lengthStepper().setValue(25);
    card.inviteButton().click();
    rig.harness.settle();
    const auto sent = requestsTo(rig.harness, "POST", "/v1/sprints");
    ASSERT_EQ(sent.size(), 1u);
    const json::Value body = json::parse(sent[0].body.value_or("{}"));
    EXPECT_EQ(body.value("username", ""), "inkwell");
    EXPECT_EQ(body.value("duration_seconds", 0), 1500);
}

// To a screen reader the card is a group named by its title, which it says as the focus enters
// the card; each row's buttons name the sprint they act on, so that two rows' Mark done never
// sound alike.
TEST(BuddySprintsSection, TheCardAndItsRowsButtonsSayWhatTheyActOn) {
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    ScriptedCard rig(sprintJSON("in", "guest", "invited", "ann") + "," +
                     sprintJSON("acc", "host", "accepted", "bea") + "," +
                     sprintJSON("acc2", "guest", "accepted", "cy"));
    BuddySprintsSection& card = *rig.card;
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QStringLiteral("Sprint with a friend"));

    // Every sprint starts at 2026-05-28 21:00 UTC, 5:00 PM in New York.
    const struct {
        const char* row;
        std::size_t index;
        const char* button;
        const char* name;
    } buttons[] = {
        {"incomingInvite", 0, "buddyDecline", "Decline sprint with ann at 5:00 PM on May 28"},
        {"incomingInvite", 0, "buddyAccept", "Accept sprint with ann at 5:00 PM on May 28"},
        {"acceptedSprint", 0, "buddyStartSprint", "Start sprint with bea at 5:00 PM on May 28"},
        {"acceptedSprint", 0, "buddyMarkDone", "Mark done, sprint with bea at 5:00 PM on May 28"},
        {"acceptedSprint", 1, "buddyMarkDone", "Mark done, sprint with cy at 5:00 PM on May 28"},
    };
    for (const auto& expected : buttons) {
        SCOPED_TRACE(expected.name);
        const auto rows = rowsNamed(card, expected.row);
        ASSERT_LT(expected.index, rows.size());
        app::design::BrandButton* button = buttonIn(*rows[expected.index], expected.button);
        ASSERT_NE(button, nullptr);
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(spoken->text(QAccessible::Name), QString::fromUtf8(expected.name));
        EXPECT_EQ(spoken->role(), QAccessible::Button);
    }
}

// An invitation goes to another writer: Return in the name never sends it. With a name it moves
// on to Invite (with none, Invite would not act and the keys stay); Invite itself sends, on
// Return as on a click.
TEST(BuddySprintsSection, ReturnInTheNameMovesToInviteAndOnlyInviteSends) {
    ScriptedCard rig("");
    // A card of its own in an active window: the keys and the ring as the writer has them.
    BuddySprintsSection card(*rig.harness.state);
    card.resize(900, 240);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    QLineEdit& name = card.usernameField();
    name.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&name, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &name) << "no name: nothing to move on to";

    QTest::keyClicks(&name, QStringLiteral("ink"));
    QTest::keyClick(&name, Qt::Key_Return);
    rig.harness.settle();
    EXPECT_TRUE(requestsTo(rig.harness, "POST", "/v1/sprints").empty()) << "sent on Return";
    EXPECT_EQ(QApplication::focusWidget(), &card.inviteButton());
    // The keys on Invite, ringed as after Tab.
    saveArtifact(grab(card, card.size()), QStringLiteral("live-buddy-return-moves-to-invite"));

    QTest::keyClick(&card.inviteButton(), Qt::Key_Return);
    rig.harness.settle();
    const auto sent = requestsTo(rig.harness, "POST", "/v1/sprints");
    ASSERT_EQ(sent.size(), 1u) << "Invite itself sends on Return";
    EXPECT_EQ(json::parse(sent[0].body.value_or("{}")).value("username", ""), "ink");
}

// A start whose year is typed in part ("202") is no time to send to another writer: the click
// on Invite that leaves the field finds the year refused under it and sends nothing; Invite is
// held, and Return in the name says why. The year given, Invite sends the day typed.
TEST(BuddySprintsSection, AStartsYearTypedInPartHoldsInviteAndSaysWhy) {
    ZoneAndLocale zone("America/New_York", QStringLiteral("en_US"));
    ScriptedCard rig("");
    BuddySprintsSection card(*rig.harness.state);
    card.resize(900, 240);
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.usernameField().setText(QStringLiteral("ink"));
    QDateTimeEdit& start = card.startEdit();
    start.setFocus(Qt::TabFocusReason);
    QTest::keyClicks(&start, QStringLiteral("Jan"));
    QTest::keyClick(&start, Qt::Key_Tab);
    QTest::keyClick(&start, Qt::Key_Tab);
    QTest::keyClicks(&start, QStringLiteral("202"));
    QTest::mouseClick(&card.inviteButton(), Qt::LeftButton);
    rig.harness.settle();
    EXPECT_TRUE(requestsTo(rig.harness, "POST", "/v1/sprints").empty()) << "sent";
    const app::design::DateFieldKeys* keys = app::design::DateFieldKeys::of(start);
    ASSERT_NE(keys, nullptr);
    const QString word = QStringLiteral("Enter the year in full, such as 2026");
    EXPECT_EQ(keys->refusal(), word);
    ASSERT_NE(keys->message(), nullptr);
    EXPECT_TRUE(keys->message()->isVisible());
    EXPECT_EQ(start.date(), QDate(2026, 1, 28)) << "the year it had";
    EXPECT_FALSE(card.inviteButton().isEnabled());

    const auto lastNotice = [&]() -> QString {
        const QList<QWidget*> notices = card.findChildren<QWidget*>(QStringLiteral("spokenNotice"));
        return notices.isEmpty() ? QString() : notices.back()->accessibleName();
    };
    card.usernameField().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&card.usernameField(), Qt::Key_Return);
    EXPECT_TRUE(card.usernameField().hasFocus());
    QTRY_COMPARE(lastNotice(), word);

    // Given, the year mends the start and Invite sends it.
    start.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&start, Qt::Key_Right);
    QTest::keyClick(&start, Qt::Key_Right);
    QTest::keyClicks(&start, QStringLiteral("2027"));
    EXPECT_EQ(keys->refusal(), QString());
    ASSERT_TRUE(card.inviteButton().isEnabled());
    QTest::mouseClick(&card.inviteButton(), Qt::LeftButton);
    rig.harness.settle();
    const auto sent = requestsTo(rig.harness, "POST", "/v1/sprints");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body.value_or("{}")).value("starts_at", ""),
              "2027-01-28T21:36:00Z");
}

TEST(BuddySprintsSection, ControlsWaitForTheirCallAndLateRepliesTouchNoWidget) {
    ScriptedCard rig(sprintJSON("in", "guest", "invited", "ann") + "," +
                     sprintJSON("acc", "host", "accepted", "bea"));
    BuddySprintsSection& card = *rig.card;
    const std::shared_ptr<RequestGate> answers = rig.service.gate("/accept");
    buttonIn(*rowsNamed(card, "incomingInvite").at(0), "buddyAccept")->click();
    pump(rig.harness);
    nextTurn();
    // Accept and Decline of that row wait; the other row's controls do not.
    QWidget* incoming = rowsNamed(card, "incomingInvite").at(0);
    EXPECT_FALSE(buttonIn(*incoming, "buddyAccept")->isEnabled());
    EXPECT_FALSE(buttonIn(*incoming, "buddyDecline")->isEnabled());
    EXPECT_TRUE(buttonIn(*rowsNamed(card, "acceptedSprint").at(0), "buddyMarkDone")->isEnabled());
    buttonIn(*incoming, "buddyAccept")->click();
    answers->awaitHeld(1);
    answers->release();
    rig.harness.settle();
    nextTurn();
    EXPECT_EQ(requestsTo(rig.harness, "POST", "/v1/sprints/in/accept").size(), 1u);
    EXPECT_TRUE(buttonIn(*rowsNamed(card, "incomingInvite").at(0), "buddyAccept")->isEnabled())
        << "enabled again once the refresh is back";

    // The card goes while its refresh and an invitation are on their way.
    const std::shared_ptr<RequestGate> lists = rig.service.gate("/v1/sprints");
    card.usernameField().setText(QStringLiteral("cy"));
    card.inviteButton().click();
    EXPECT_FALSE(card.inviteButton().isEnabled());
    rig.harness.state->refreshBuddySprints();
    lists->awaitHeld(2);
    rig.card.reset();
    rig.service.answer("GET", "/v1/sprints",
                       HTTPResponse{200, R"({"sprints":[],"completed_count":0})"});
    lists->release();
    rig.harness.settle();
    nextTurn();
    EXPECT_TRUE(rig.harness.state->buddySprints().empty()) << "the state still takes the reply";
}

// The start field opens ten minutes on, at the minute it shows, and the invitation says that
// minute: the clock's 40 seconds are not sent unseen.
TEST(BuddySprintsSection, TheStartOpensOnTheMinuteItShows) {
    ScriptedCard rig("");
    ASSERT_EQ(rig.harness.clock->now(), Date(AppStateHarness::kStart)) << "20:26:40 UTC";
    BuddySprintsSection& card = *rig.card;
    EXPECT_EQ(card.startEdit().dateTime().toUTC(),
              QDateTime(QDate(2026, 5, 28), QTime(20, 36), Qt::UTC));
    card.usernameField().setText(QStringLiteral("cy"));
    card.inviteButton().click();
    rig.harness.settle();
    const std::vector<HTTPRequest> sent = requestsTo(rig.harness, "POST", "/v1/sprints");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].body.has_value());
    EXPECT_NE(sent[0].body->find(R"("starts_at":"2026-05-28T20:36:00Z")"), std::string::npos)
        << *sent[0].body;
}

// Another writer at the stand-in, signed in with a username of their own.
std::unique_ptr<AccountService> otherWriter(StandInService& standIn, const std::string& email,
                                            const std::string& username) {
    auto service = std::make_unique<AccountService>(PlatformConfiguration{standIn.baseURL(), "1.0"},
                                                    std::make_shared<CurlTransport>(),
                                                    std::make_shared<InMemorySecretStore>());
    service->completeSignIn(standIn.signIn(email).token);
    service->changeUsername(username);
    return service;
}

// Ann on the sprint page, signed in at the stand-in with the username "ann"; Bea another writer.
struct StandInPage {
    StandInPage() {
        app.state().changeUsername("ann", {});
        app.harness.settle();
        bea = otherWriter(app.standIn, "bea@example.com", "bea");
        view = std::make_unique<app::SprintView>(app.state());
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(1280, 900);
        view->show();
        settle();
    }
    void settle() {
        nextTurn();
        app.harness.settle();
        nextTurn();
    }
    BuddySprintsSection& card() const { return view->buddySection(); }
    // Bea invites Ann; Ann's card shows it after its next refresh.
    void beaInvites(std::int64_t seconds) {
        bea->inviteBuddySprint("ann", app.harness.clock->now() + 600, seconds);
        app.state().refreshBuddySprints();
        settle();
    }
    QWidget* onlyRow(const char* name) {
        const auto rows = rowsNamed(card(), name);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? nullptr : rows[0];
    }

    // Pictures read the same on every machine.
    ZoneAndLocale zone{"America/New_York", QStringLiteral("en_US")};
    StandInAppState app;
    std::unique_ptr<AccountService> bea;
    std::unique_ptr<app::SprintView> view;
};

TEST(BuddySprintsStandIn, ADoubleClickedInviteSendsOneRequestAndARefusalKeepsTheName) {
    StandInPage page;
    BuddySprintsSection& card = page.card();
    const QDateTime start = card.startEdit().dateTime();
    card.lengthStepper().setValue(45);
    card.usernameField().setText(QStringLiteral("bea"));
    card.inviteButton().click();
    card.inviteButton().click();
    card.invite();
    EXPECT_TRUE(card.isInviting());
    page.settle();
    EXPECT_EQ(page.app.requestsTo("POST", "/v1/sprints"), 1u);
    EXPECT_EQ(card.usernameField().text(), "");
    EXPECT_EQ(card.startEdit().dateTime(), start);
    EXPECT_EQ(card.lengthStepper().value(), 45);
    EXPECT_EQ(page.app.state().alertMessage(), std::nullopt);
    QWidget* outgoing = page.onlyRow("outgoingInvite");
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(labelText(*outgoing, "buddyWaiting"), "Waiting for bea");

    card.usernameField().setText(QStringLiteral("nobody"));
    card.inviteButton().click();
    page.settle();
    EXPECT_EQ(card.usernameField().text(), "nobody");
    EXPECT_EQ(page.app.state().alertMessage(), "No writer has this username.");
    EXPECT_TRUE(card.inviteButton().isEnabled());
}

TEST(BuddySprintsStandIn, AcceptStartAndMarkDone) {
    StandInPage page;
    page.beaInvites(3599);
    QWidget* incoming = page.onlyRow("incomingInvite");
    ASSERT_NE(incoming, nullptr);
    EXPECT_EQ(labelText(*incoming, "buddyName"), "bea invited you");
    buttonIn(*incoming, "buddyAccept")->click();
    page.settle();
    EXPECT_TRUE(rowsNamed(page.card(), "incomingInvite").empty());
    QWidget* accepted = page.onlyRow("acceptedSprint");
    ASSERT_NE(accepted, nullptr);
    EXPECT_TRUE(labelText(*accepted, "buddyTime").endsWith(QStringLiteral(" · 59 min")));
    saveArtifact(grab(*page.view), QStringLiteral("live-sprint-page-buddy"));

    // Start runs a local drafting sprint of the whole minutes, now.
    buttonIn(*accepted, "buddyStartSprint")->click();
    page.settle();
    const SprintSnapshot snapshot = page.app.state().sprint().snapshot();
    ASSERT_TRUE(snapshot.isActive);
    ASSERT_TRUE(snapshot.sprint);
    EXPECT_EQ(snapshot.sprint->plannedSeconds, 3540);
    EXPECT_EQ(snapshot.sprint->sessionType, SessionType::drafting);
    EXPECT_EQ(snapshot.sprint->projectID, std::nullopt);
    EXPECT_EQ(snapshot.sprint->targetWords, std::nullopt);
    EXPECT_TRUE(page.view->activeCard().isVisibleTo(page.view.get()));

    accepted = page.onlyRow("acceptedSprint");
    buttonIn(*accepted, "buddyMarkDone")->click();
    nextTurn();
    EXPECT_FALSE(buttonIn(*page.onlyRow("acceptedSprint"), "buddyMarkDone")->isEnabled());
    page.settle();
    accepted = page.onlyRow("acceptedSprint");
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(buttonIn(*accepted, "buddyMarkDone"), nullptr);
    EXPECT_TRUE(labelText(*accepted, "buddyProgress").startsWith(QStringLiteral("you done · ")));
    EXPECT_EQ(page.app.requestsTo(
                  "POST", "/v1/sprints/" + page.app.state().buddySprints().at(0).id + "/complete"),
              1u);
}

TEST(BuddySprintsStandIn, SigningOutRemovesTheCard) {
    StandInPage page;
    EXPECT_TRUE(page.card().isVisibleTo(page.view.get()));
    page.app.state().signOutAccount();
    page.settle();
    ASSERT_TRUE(page.app.state().accountState().isSignedOut());
    EXPECT_FALSE(page.card().isVisibleTo(page.view.get()));
}

}  // namespace
}  // namespace lexmoor::testing
