#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <functional>
#include <memory>

#include "app/QtTestApplication.h"
#include "app/screens/ScreenTestSupport.h"
#include "app/support/ApplicationScheme.h"
#include "app/support/Grab.h"
#include "app/support/ScreenFixture.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "live/SprintView.h"
#include "screens/review/AchievementsView.h"
#include "screens/work/ProjectDetailModel.h"
#include "screens/work/ProjectDetailView.h"
#include "screens/work/ProjectsView.h"
#include "screens/writing/SessionsView.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "shell/AppState.h"
#include "store/SprintRepository.h"

namespace lexmoor::testing {
namespace {

using app::design::ColorScheme;

bool sameInk(const QColor& a, const QColor& b) {
    return a.alpha() > 0 && a.rgb() == b.rgb();
}

// The visible widgets under `root` that still hold the light scheme's text ink or its white
// base while the dark scheme is in force: in their palette, or drawn into a symbol.
QStringList keepingTheLightLook(QWidget& root) {
    const QPalette light = app::design::lightPalette();
    const QColor lightInk = light.color(QPalette::WindowText);
    const QColor lightBase = light.color(QPalette::Base);
    QStringList found;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible()) {
            continue;
        }
        const QString name = QString::fromLatin1(widget->metaObject()->className()) +
                             QStringLiteral(" ") + widget->objectName();
        const QPalette& palette = widget->palette();
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            if (sameInk(palette.color(role), lightInk)) {
                found << name + QStringLiteral(" text");
            }
        }
        if (palette.color(QPalette::Base) == lightBase) {
            found << name + QStringLiteral(" base");
        }
        QImage symbol;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->pixmap().isNull()) {
            symbol = label->pixmap().toImage();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
                   button && !button->icon().isNull()) {
            symbol = button->icon().pixmap(button->iconSize()).toImage();
        }
        if (!symbol.isNull() && sameInk(inkOf(symbol), lightInk)) {
            found << name + QStringLiteral(" symbol");
        }
    }
    return found;
}

struct Screen {
    std::unique_ptr<QWidget> widget;
    // The part to picture: the screen, or the sheet it opened.
    QWidget* shown = nullptr;
};

struct SwitchCase {
    const char* name;
    std::function<Screen(ScreenFixture&)> open;
};

Screen sessions(ScreenFixture& ground,
                const std::function<QWidget*(app::screens::SessionsView&)>& openSheet = {}) {
    auto view = std::make_unique<app::screens::SessionsView>(ground.state());
    showScreen(*view);
    QWidget* shown = view.get();
    if (openSheet) {
        shown = openSheet(*view);
        nextTurns();
    }
    return {std::move(view), shown};
}

const SwitchCase kCases[] = {
    {"sessions", [](ScreenFixture& ground) { return sessions(ground); }},
    {"sessions-detail",
     [](ScreenFixture& ground) {
         return sessions(ground, [](app::screens::SessionsView& view) -> QWidget* {
             view.openDetail(0);
             return view.detailSheet();
         });
     }},
    {"sessions-manual-entry",
     [](ScreenFixture& ground) {
         return sessions(ground, [](app::screens::SessionsView& view) -> QWidget* {
             view.openManualEntry();
             return view.manualEntrySheet();
         });
     }},
    {"achievements",
     [](ScreenFixture& ground) {
         auto view = std::make_unique<app::screens::AchievementsView>(ground.state());
         showScreen(*view);
         QWidget* shown = view.get();
         return Screen{std::move(view), shown};
     }},
    {"project-detail",
     [](ScreenFixture& ground) {
         // Milestones and rules: symbols in the secondary tone, a badge in the primary one.
         const Project project = ground.container().projects()->createProject(
             "Switched", ProjectType::article, std::nullopt, 1000, 0, std::nullopt, false);
         ground.container().projects()->addMilestone(project.id, "Act one", std::nullopt,
                                                     std::nullopt);
         ground.state().setSelectedProjectID(project.id);
         auto view = std::make_unique<app::screens::ProjectsView>(ground.state());
         showScreen(*view);
         view->page()->model().addRule(AssociationRule::RuleType::folderPath,
                                       QStringLiteral("/srv/switched"));
         nextTurns();
         QWidget* shown = view.get();
         return Screen{std::move(view), shown};
     }},
    {"sprint",
     [](ScreenFixture& ground) {
         // A cancelled sprint's badge is in the secondary tone; rows have dividers between.
         const SprintRepository sprints(ground.container().database());
         const Date day = ground.local(2025, 3, 10, 8, 0);
         for (const auto& [id, status] : {std::pair{"s1", Sprint::Status::cancelled},
                                          std::pair{"s2", Sprint::Status::completed}}) {
             Sprint sprint;
             sprint.id = id;
             sprint.sessionType = SessionType::drafting;
             sprint.plannedSeconds = 1500;
             sprint.startedAt = day;
             sprint.createdAt = day;
             sprint.endedAt = day + 600;
             sprint.status = status;
             sprints.insert(sprint);
         }
         ground.state().refresh();
         auto view = std::make_unique<app::SprintView>(ground.state());
         showScreen(*view);
         QWidget* shown = view.get();
         return Screen{std::move(view), shown};
     }},
};

// The desktop switches to dark while a screen is shown: what the screen built in the light
// scheme must follow, not keep dark ink on the dark background.
TEST(SchemeSwitch, AShownScreenTakesTheDarkLookWhenTheDesktopSwitches) {
    qtTestApplication();
    for (const SwitchCase& entry : kCases) {
        SCOPED_TRACE(entry.name);
        ScreenFixture ground;
        Screen screen = entry.open(ground);
        ASSERT_NE(screen.shown, nullptr);
        ScopedApplicationScheme dark(ColorScheme::dark);
        nextTurns();  // the palette reaches the widgets by posted events
        const QStringList stale = keepingTheLightLook(*screen.widget);
        EXPECT_TRUE(stale.isEmpty()) << stale.join(QStringLiteral("; ")).toStdString();
        saveArtifact(screen.shown->grab().toImage(),
                     QStringLiteral("scheme-switch-%1-dark").arg(QString::fromLatin1(entry.name)));
    }
}

}  // namespace
}  // namespace lexmoor::testing
