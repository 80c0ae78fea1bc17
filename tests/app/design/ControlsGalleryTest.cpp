#include <gtest/gtest.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "design/BrandBackground.h"
#include "design/BrandButton.h"
#include "design/BrandedSheet.h"
#include "design/ColorScheme.h"
#include "design/DateRangeMenu.h"
#include "design/FormControls.h"
#include "design/Glass.h"
#include "design/GlassSwitch.h"
#include "design/Headers.h"
#include "design/ProgressRing.h"
#include "design/SmallViews.h"
#include "design/Theme.h"
#include "shell/TrackingModel.h"
#include "shell/views/TrackingStatusLabel.h"

namespace lexmoor::testing {
namespace {

namespace design = app::design;

// Every control and small view on one page, to be looked at in both schemes.
std::unique_ptr<QWidget> gallery(app::TrackingModel& tracking) {
    auto page = std::make_unique<design::BrandBackground>();
    auto* grid = new QGridLayout(page.get());
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(18);

    auto* buttons = new QVBoxLayout();
    buttons->setSpacing(10);
    auto* row = new QHBoxLayout();
    row->addWidget(design::brandButton(QStringLiteral("Save"), true, page.get()));
    row->addWidget(design::brandButton(QStringLiteral("Cancel"), false, page.get()));
    auto* disabled = design::brandButton(QStringLiteral("Publish"), true, page.get());
    disabled->setEnabled(false);
    row->addWidget(disabled);
    auto* compact = design::brandButton(QStringLiteral("Pause"), false, page.get());
    compact->setCompact(true);
    compact->setSymbol("pause.fill");
    row->addWidget(compact);
    row->addStretch(1);
    buttons->addLayout(row);
    auto* on = new design::GlassToggle(QStringLiteral("Show in menu bar"), page.get());
    on->setChecked(true);
    buttons->addWidget(on);
    buttons->addWidget(new design::GlassToggle(QStringLiteral("Start at login"), page.get()));
    auto* segmented = new design::GlassSegmented(
        {{1, QStringLiteral("Day")}, {2, QStringLiteral("Week")}, {3, QStringLiteral("Month")}},
        page.get());
    segmented->setSelection(2);
    buttons->addWidget(segmented);
    auto* form = new QFormLayout();
    design::GlassLabeled::addRow(*form, QStringLiteral("Project"),
                                 design::glassField(new QLineEdit(QStringLiteral("Alpha"))));
    buttons->addLayout(form);
    auto* status = new QHBoxLayout();
    status->addWidget(new app::views::TrackingStatusLabel(tracking, page.get()));
    status->addWidget(new design::DateRangeMenu(design::DateRangeOption::thisWeek, page.get()));
    for (const auto state : allCases<PermissionState>()) {
        status->addWidget(new design::PermissionBadge(state, page.get()));
    }
    status->addStretch(1);
    buttons->addLayout(status);
    grid->addLayout(buttons, 0, 0);

    auto* panel =
        new design::Panel(QStringLiteral("Lifetime"), QStringLiteral("Since 2023"), page.get());
    auto* figures = new QWidget();
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new design::HeroMetric(QStringLiteral("128,406"), QStringLiteral("Net words"),
                                             QStringLiteral("across 3 projects")));
    column->addWidget(new design::MetricRow(QStringLiteral("Sessions"), QStringLiteral("1,118")));
    column->addWidget(
        new design::MetricRow(QStringLiteral("Active time"), QStringLiteral("411 h 07 m")));
    figures->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    panel->setContent(figures);
    grid->addWidget(panel, 0, 1);

    auto* cards = new QHBoxLayout();
    cards->addWidget(new design::StatCard(QStringLiteral("Today"), QStringLiteral("1,204"),
                                          QStringLiteral("words written"), std::string("target"),
                                          design::Theme::accent(), page.get()));
    cards->addWidget(new design::StatCard(QStringLiteral("Streak"), QStringLiteral("12 days"),
                                          std::nullopt, std::nullopt, design::Theme::accent(),
                                          page.get()));
    cards->addWidget(new design::MetricTile(QStringLiteral("Focus"), QStringLiteral("74%"),
                                            std::string("clock"), page.get()));
    grid->addLayout(cards, 1, 0);
    auto* rings = new QHBoxLayout();
    rings->addWidget(new design::ProgressRing(0.62, 10, design::Theme::accent(), page.get()));
    rings->addWidget(new design::ProgressRing(0, 10, design::Theme::accent(), page.get()));
    rings->addWidget(new design::ProgressRing(1.37, 10, design::Theme::accent(), page.get()));
    rings->addStretch(1);
    grid->addLayout(rings, 2, 0);

    auto* side = new QVBoxLayout();
    side->addWidget(new design::SectionHeader(QStringLiteral("Milestones"),
                                              QStringLiteral("The next three"), page.get()));
    side->addWidget(design::cardStyle(new QLabel(QStringLiteral("A card's content"))));
    side->addStretch(1);
    grid->addLayout(side, 1, 1, 2, 1);

    grid->addWidget(new design::EmptyStateView(
                        QStringLiteral("No sessions yet"),
                        QStringLiteral("Sessions appear here once you write in a tracked "
                                       "application for a minute or more."),
                        "books.vertical", page.get()),
                    3, 0, 1, 2);
    return page;
}

TEST(ControlsGallery, EveryComponentLightAndDark) {
    qtTestApplication();
    app::TrackingModel tracking;
    for (const auto scheme : {design::ColorScheme::light, design::ColorScheme::dark}) {
        const char* name = scheme == design::ColorScheme::light ? "light" : "dark";
        SCOPED_TRACE(name);
        auto page = gallery(tracking);
        page->setPalette(design::paletteFor(scheme));
        EXPECT_FALSE(saveArtifact(grab(*page, QSize(1100, 760)),
                                  QStringLiteral("controls-gallery-") + QString::fromLatin1(name))
                         .isEmpty());

        design::BrandedSheet sheet(QStringLiteral("New goal"), QStringLiteral("Daily words"),
                                   std::string("target"), 460, std::nullopt, false);
        sheet.setPalette(design::paletteFor(scheme));
        auto* content = new QWidget();
        auto* rows = new QVBoxLayout(content);
        rows->addWidget(new design::GlassToggle(QStringLiteral("Enabled")));
        auto* actions = new QHBoxLayout();
        actions->addStretch(1);
        actions->addWidget(design::brandButton(QStringLiteral("Cancel"), false));
        actions->addWidget(design::brandButton(QStringLiteral("Save"), true));
        rows->addLayout(actions);
        sheet.setContent(content);
        EXPECT_FALSE(saveArtifact(grab(sheet, QSize()),
                                  QStringLiteral("controls-sheet-") + QString::fromLatin1(name))
                         .isEmpty());
    }
}

}  // namespace
}  // namespace lexmoor::testing
