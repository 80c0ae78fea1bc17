// The notifications sheet over a scripted inbox.

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QTest>

#include "app/community/CommunityScriptedHub.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/Grab.h"
#include "design/ColorScheme.h"
#include "design/Theme.h"
#include "screens/community/NotificationsView.h"
#include "screens/community/PlainRowButton.h"

namespace lexmoor::testing {
namespace {

using app::screens::NotificationsView;

const char* const kInbox =
    R"({"unread":2,"notifications":[)"
    R"({"id":"n1","kind":"follow","message":"Bob followed you","read":false,)"
    R"("created_at":"2025-03-12T09:00:00Z","actor":{"username":"bob"}},)"
    R"({"id":"n2","kind":"Follow","message":"Case matters","read":true,)"
    R"("created_at":"2025-03-12T08:00:00Z"},)"
    R"({"id":"n3","kind":"milestone","message":"<img src=\"file:///etc/passwd\"> <b>bold</b>",)"
    R"("read":false,"created_at":"2025-03-12T07:00:00Z","actor":{"username":""}}]})";

struct Sheet {
    explicit Sheet(const char* inbox) {
        hub.service.answer("GET", "/v1/notifications", HTTPResponse{200, inbox});
        hub.start();
        parent.setAttribute(Qt::WA_DontShowOnScreen);
        parent.resize(900, 700);
        parent.show();
        sheet = new NotificationsView(hub.state(), &parent);
        sheet->open();
        hub.settle();
    }

    app::screens::PlainRowButton* row(const char* id) const {
        for (auto* button : sheet->findChildren<app::screens::PlainRowButton*>("notificationRow")) {
            if (button->property("notificationID").toString() == QLatin1String(id)) {
                return button;
            }
        }
        return nullptr;
    }

    CommunityScriptedHub hub;
    QWidget parent;
    QPointer<NotificationsView> sheet;
};

TEST(Notifications, AnEmptyListIsCaughtUpWithoutAScrollArea) {
    Sheet sheet(R"({"unread":0,"notifications":[]})");
    EXPECT_EQ(sheet.sheet->size(), QSize(460, 560));
    EXPECT_EQ(sheet.sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(visibleTexts(*sheet.sheet, QStringLiteral("notificationsEmpty")),
              QStringList{QStringLiteral("You're all caught up.")});
    EXPECT_EQ(sheet.sheet->listArea(), nullptr);
    EXPECT_TRUE(sheet.sheet->findChildren<QScrollArea*>().isEmpty());
    saveArtifact(sheet.sheet->grab().toImage(), QStringLiteral("community-notifications-empty"));
}

TEST(Notifications, RowsShowTheirSymbolsAndTheServiceTextAsItCame) {
    Sheet sheet(kInbox);
    ASSERT_NE(sheet.sheet->listArea(), nullptr);
    EXPECT_EQ(sheet.hub.sent("/v1/notifications"),
              std::vector<std::string>{"GET /v1/notifications"})
        << "the sheet loads when shown";
    const QColor secondary = app::design::Theme::secondaryText(sheet.sheet->palette());
    struct Case {
        const char* id;
        const char* symbol;
        bool unread;
    };
    for (const Case& c : {Case{"n1", "person.badge.plus", true}, Case{"n2", "bell", false},
                          Case{"n3", "flag.checkered", true}}) {
        SCOPED_TRACE(c.id);
        auto* row = sheet.row(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->property("symbol").toString(), QString::fromLatin1(c.symbol));
        const QColor ink = inkOf(*row->findChild<QLabel*>("notificationSymbol"));
        EXPECT_TRUE(near(ink, c.unread ? app::design::Theme::accent() : secondary))
            << ink.name().toStdString();
    }
    const auto* message = sheet.row("n3")->findChild<QLabel*>("notificationMessage");
    EXPECT_EQ(message->text(), QStringLiteral("<img src=\"file:///etc/passwd\"> <b>bold</b>"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    // Two dividers for three rows: none under the last.
    EXPECT_EQ(visibleNamed(*sheet.sheet->listArea()->widget(), QStringLiteral("divider")).size(),
              2);
    saveArtifact(sheet.sheet->grab().toImage(), QStringLiteral("community-notifications"));
}

TEST(Notifications, TheSheetWearsItsWindowsSchemeAndFollowsAChange) {
    Sheet sheet(kInbox);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark);
        const QPalette palette = dark ? app::design::darkPalette() : app::design::lightPalette();
        sheet.parent.setPalette(palette);
        EXPECT_EQ(sheet.sheet->palette().color(QPalette::Window), palette.color(QPalette::Window));
        const QColor ink = inkOf(*sheet.row("n2")->findChild<QLabel*>("notificationSymbol"));
        EXPECT_TRUE(near(ink, app::design::Theme::secondaryText(palette)))
            << ink.name().toStdString();
        saveArtifact(sheet.sheet->grab().toImage(),
                     dark ? QStringLiteral("community-notifications-dark")
                          : QStringLiteral("community-notifications-light"));
    }
}

TEST(Notifications, ARowOpensItsActorAfterClosing) {
    struct Case {
        const char* id;
        bool closes;
        std::optional<std::string> viewed;
    };
    for (const Case& c : {Case{"n1", true, "bob"}, Case{"n2", false, std::nullopt},
                          Case{"n3", true, std::nullopt}}) {
        SCOPED_TRACE(c.id);
        Sheet sheet(kInbox);
        auto* row = sheet.row(c.id);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        sheet.hub.settle();
        EXPECT_EQ(sheet.sheet.isNull() || !sheet.sheet->isVisible(), c.closes);
        EXPECT_EQ(sheet.hub.state().viewedAuthorUsername(), c.viewed);
    }
}

TEST(Notifications, MarkingReadTurnsTheSymbolsSecondary) {
    Sheet sheet(kInbox);
    sheet.hub.service.answer("POST", "/v1/notifications/read",
                             HTTPResponse{200, R"({"unread":0})"});
    sheet.hub.state().markNotificationsRead();
    sheet.hub.settle();
    const QColor secondary = app::design::Theme::secondaryText(sheet.sheet->palette());
    EXPECT_TRUE(near(inkOf(*sheet.row("n1")->findChild<QLabel*>("notificationSymbol")), secondary));
}

}  // namespace
}  // namespace lexmoor::testing
