// The dashboard window's About dialog and its place on screen.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "app/AppStateHarness.h"
#include "shell/DashboardWindow.h"
#include "shell/views/AboutDialog.h"
#include "store/PreferencesStore.h"

namespace lexmoor::app {
namespace {

using testing::AppStateHarness;

QAction* dashboardMenuAction(QMainWindow& window, const QString& text) {
    for (QAction* action : window.menuBar()->actions().front()->menu()->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

QString aboutLabelText(const QWidget& dialog, const char* name) {
    const auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QString();
}

TEST(AboutDialog, SaysWhatQuorvaneIsItsLicenceAndCreditsAndLinksToTheTexts) {
    AppStateHarness harness;
    AppState& state = harness.make();
    DashboardWindow window(state);
    window.show();
    QAction* about = dashboardMenuAction(window, QStringLiteral("About Quorvane"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    about->trigger();
    const auto dialogs = window.findChildren<views::AboutDialog*>();
    ASSERT_EQ(dialogs.size(), 1) << "asking again brings the same dialog forward";
    views::AboutDialog& dialog = *dialogs.front();
    ASSERT_TRUE(dialog.isVisible());
    QCoreApplication::processEvents();

    EXPECT_EQ(dialog.windowTitle(), "About Quorvane");
    EXPECT_EQ(aboutLabelText(dialog, "aboutName"), "Quorvane");
    EXPECT_EQ(
        aboutLabelText(dialog, "aboutVersion"),
        "Version " + QString::fromStdString(state.accountService().configuration().appVersion));
    EXPECT_EQ(aboutLabelText(dialog, "aboutSummary"), views::AboutDialog::kSummary);
    EXPECT_TRUE(aboutLabelText(dialog, "aboutLicence").contains("MIT License"));
    const QString credits = aboutLabelText(dialog, "aboutCredits");
    for (const char* credit : {"DejaVu", "Material Design Icons", "SIL Open Font License 1.1",
                               "CC BY 4.0", "Austin Andrews", "Google"}) {
        EXPECT_TRUE(credits.contains(QString::fromLatin1(credit))) << credit;
    }
    EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("aboutMark")), nullptr);
    // Room for every line: nothing is elided, the title bar's text included.
    EXPECT_GE(dialog.width(), 400);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        EXPECT_LE(label->sizeHint().width(), label->width() + 1)
            << label->objectName().toStdString();
        EXPECT_GE(label->height(), label->heightForWidth(label->width()) - 1)
            << label->objectName().toStdString();
    }

    auto* link = dialog.findChild<QLabel*>(QStringLiteral("aboutLicenceLink"));
    ASSERT_NE(link, nullptr);
    Q_EMIT link->linkActivated(QStringLiteral("licences"));
    ASSERT_NE(dialog.licences(), nullptr);
    EXPECT_TRUE(dialog.licences()->isVisible());
    const QString texts = dialog.licences()->findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_TRUE(texts.startsWith("MIT License")) << texts.left(80).toStdString();
    EXPECT_TRUE(texts.contains("Permission is hereby granted"));
    for (const auto& path : views::AboutDialog::fontCopyrightFiles()) {
        EXPECT_TRUE(texts.contains(QString::fromStdString(path.string()))) << path;
    }
}

TEST(AboutDialog, AMissingCopyrightFileIsNamedNotDropped) {
    const QString texts =
        views::AboutDialog::licenceTexts({"/nonexistent/fonts-example/copyright"});
    EXPECT_TRUE(texts.startsWith("MIT License"));
    EXPECT_TRUE(texts.contains("/nonexistent/fonts-example/copyright\n"));
    EXPECT_TRUE(texts.contains("Not installed here"));
}

TEST(DashboardWindowPlace, TheWindowComesBackWhereItWasAfterCloseAndAfterARestart) {
    AppStateHarness harness;
    AppState& state = harness.make();
    const QPoint place(321, 187);
    QRect frame;
    {
        DashboardWindowHost host;
        host.setState(&state);
        host.open();
        DashboardWindow* window = host.window();
        ASSERT_NE(window, nullptr);
        window->move(place);
        window->resize(1000, 700);
        QCoreApplication::processEvents();
        frame = window->geometry();
        host.close();
        ASSERT_FALSE(window->isVisible());
        // Where a window manager puts a window it maps again without a place of its own.
        window->move(0, 0);
        host.open();
        EXPECT_EQ(window->geometry(), frame);
        host.close();
    }
    EXPECT_TRUE(state.preferences().string(DashboardWindow::kFrameKey).has_value());
    // The next run, over the same preferences and screens.
    DashboardWindowHost host;
    host.setState(&state);
    host.open();
    ASSERT_NE(host.window(), nullptr);
    EXPECT_EQ(host.window()->geometry(), frame);
}

TEST(DashboardWindowPlace, APlaceNoScreenShowsAnyMoreIsNotUsed) {
    AppStateHarness harness;
    AppState& state = harness.make();
    state.preferences().set(DashboardWindow::kFrameKey, std::string("40000 30000 1000 700"));
    DashboardWindow window(state);
    EXPECT_LT(window.geometry().x(), 40000);
    state.preferences().set(DashboardWindow::kFrameKey, std::string("not a frame"));
    DashboardWindow again(state);
    EXPECT_EQ(again.size(), window.size());
}

}  // namespace
}  // namespace lexmoor::app
