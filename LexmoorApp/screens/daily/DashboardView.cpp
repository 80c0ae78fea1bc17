#include "screens/daily/DashboardView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "analytics/RoundedInteger.h"
#include "charts/DailyTrendCharts.h"
#include "charts/HeatmapAndClock.h"
#include "design/BrandButton.h"
#include "design/BrandHeader.h"
#include "design/DateRangeMenu.h"
#include "design/Format.h"
#include "design/Headers.h"
#include "design/PlainText.h"
#include "design/ProgressRing.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/Theme.h"
#include "live/FlameMark.h"
#include "live/FlameTicker.h"
#include "model/DurationFormatter.h"
#include "screens/ScreenPieces.h"
#include "screens/daily/DashboardModel.h"
#include "screens/work/GoalsView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::DateRangeOption;
using design::Format;
using design::TextStyle;
using design::TextTone;

namespace {

const QColor kGreen(52, 168, 83);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A card on the glass surface, its content inset 20 px.
QWidget* card(QWidget* content, const char* name) {
    QWidget* result = design::cardStyle(content);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QWidget* stack(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QString netChange(const std::optional<std::int64_t>& net) {
    if (!net) {
        return QStringLiteral("—");
    }
    return *net >= 0 ? QStringLiteral("+") + Format::int_(*net) : Format::int_(*net);
}

}  // namespace

// --- TimelineChart ---

TimelineChart::TimelineChart(QWidget* parent) : BareChart(parent) {
    setObjectName(QStringLiteral("timelineChart"));
    setHeight(180);
}

void TimelineChart::setHours(std::vector<HourPattern> hours) {
    hours_ = std::move(hours);
    relayout();
}

charts::ChartSpec TimelineChart::spec() const {
    charts::ChartSpec spec;
    for (const HourPattern& hour : hours_) {
        spec.marks.push_back(charts::BarMark{
            .x = charts::PlotValue::number(static_cast<double>(hour.hour)),
            .y = charts::PlotValue::number(static_cast<double>(hour.netWords)),
            .unit = std::nullopt,
            .color = charts::MarkColor::fixed(design::Theme::accent(), true),
            .cornerRadius = 3,
            .group = {},
        });
    }
    // Half an hour of room at each end, so the first and last bars stand whole.
    spec.xAxis.domain = std::pair(-0.5, 23.5);
    spec.xAxis.tickValues = std::vector<double>{0, 6, 12, 18, 23};
    spec.xAxis.format = &charts::HourWeekdayHeatmap::hourLabel;
    return spec;
}

std::vector<QString> TimelineChart::valueLabels() const {
    return {QStringLiteral("Hour"), QStringLiteral("Words")};
}

// --- DashboardView ---

DashboardView::DashboardView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Dashboard"), parent),
      state_(&state),
      model_(new DashboardModel(state, &design::interval, this)) {
    setObjectName(QStringLiteral("dashboardView"));
    attach(*model_);

    rangeMenu_ = new design::DateRangeMenu(model_->range(), this);
    rangeMenu_->setObjectName(QStringLiteral("dashboardRange"));
    connect(rangeMenu_, &design::DateRangeMenu::rangeChosen, this, [this](DateRangeOption range) {
        rangeMenu_->setRange(range);
        model_->setRange(range);
    });
    addToolbarTrailing(rangeMenu_);

    headerSlot_ = new QVBoxLayout();
    headerSlot_->setContentsMargins(0, 0, 0, 0);
    column().addLayout(headerSlot_);

    // The vitality card: built once, its texts and flame follow the state.
    auto* vitality = new QWidget(this);
    auto* row = new QHBoxLayout(vitality);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    flame_ = new FlameMarkView(FlameTicker::of(state), 92, FlameMark::Style::tile, vitality);
    flame_->setObjectName(QStringLiteral("vitalityFlame"));
    flame_->setAnimated(true);
    row->addWidget(flame_, 0, Qt::AlignVCenter);
    QVBoxLayout* texts = nullptr;
    QWidget* textColumn = stack(vitality, 6, &texts);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(6);
    titleSymbol_ = new QLabel(textColumn);
    titleSymbol_->setObjectName(QStringLiteral("vitalitySymbol"));
    titleRow->addWidget(titleSymbol_);
    titleName_ = textLabel({}, TextStyle::title, TextTone::primary, textColumn, "vitalityName");
    titleName_->setFont(design::systemFont(design::pixelSize(TextStyle::title), QFont::DemiBold));
    titleRow->addWidget(titleName_);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    vitalityLine_ =
        textLabel({}, TextStyle::callout, TextTone::secondary, textColumn, "vitalityLine");
    texts->addWidget(vitalityLine_);
    vitalityStatus_ =
        textLabel({}, TextStyle::caption, TextTone::secondary, textColumn, "vitalityStatus");
    vitalityStatus_->setFont(
        design::systemFont(design::pixelSize(TextStyle::caption), QFont::Medium));
    texts->addWidget(vitalityStatus_);
    QVBoxLayout* goal = nullptr;
    goalLine_ = stack(textColumn, 4, &goal);
    goalLine_->setObjectName(QStringLiteral("vitalityGoal"));
    goalBar_ = new ProgressLine(0, goalLine_);
    goalBar_->setMaximumWidth(280);
    goal->addWidget(goalBar_);
    goalCaption_ =
        textLabel({}, TextStyle::caption, TextTone::secondary, goalLine_, "vitalityGoalCaption");
    goal->addWidget(goalCaption_);
    texts->addWidget(goalLine_);
    row->addWidget(textColumn, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column().addWidget(card(vitality, "vitalityCard"));

    loaded_ = new QVBoxLayout();
    loaded_->setContentsMargins(0, 0, 0, 0);
    loaded_->setSpacing(20);
    column().addLayout(loaded_);
    column().addStretch(1);

    // The flame repaints its own card; the title and today's words redraw the live parts.
    connect(&state.flame(), &FlameModel::stateChanged, this, &DashboardView::renderVitality);
    connect(&state, &AppState::writerTitleChanged, this, &DashboardView::renderLive);
    connect(&state.tracking(), &TrackingModel::snapshotChanged, this, &DashboardView::renderLive);
    renderHeader();
    renderVitality();
}

DashboardView::~DashboardView() = default;

void DashboardView::showEvent(QShowEvent* event) {
    ScreenView::showEvent(event);
    renderLive();
}

void DashboardView::renderLive() {
    model_->checkDay();
    renderHeader();
    renderVitality();
}

void DashboardView::renderHeader() {
    views::clearLayout(*headerSlot_);
    const Date now = model_->now();
    auto* header = new design::BrandHeader(qs(greeting(model_->calendar().hour(now))),
                                           Format::day(now), "chart.line.uptrend.xyaxis", this);
    header->setObjectName(QStringLiteral("dashboardHeader"));
    headerSlot_->addWidget(header);
}

void DashboardView::renderVitality() {
    if (state_.isNull()) {
        return;
    }
    const FlameState& flame = state_->flame().state();
    flame_->setIntensity(flame.intensity);
    const VitalityText text = vitalityText(state_->writerTitle(), flame);
    titleSymbol_->setPixmap(
        design::SymbolCatalogue::icon(text.symbol, design::Theme::gold(), 20).pixmap(20, 20));
    design::PlainText::setText(*titleName_, qs(text.name));
    design::PlainText::setText(*vitalityLine_, qs(text.line));
    design::PlainText::setText(*vitalityStatus_, qs(text.status));
    if (text.statusIsLive) {
        design::applyTextStyle(*vitalityStatus_, TextStyle::caption, design::Theme::ember());
    } else {
        design::applyTextStyle(*vitalityStatus_, TextStyle::caption, TextTone::secondary);
    }
    vitalityStatus_->setFont(
        design::systemFont(design::pixelSize(TextStyle::caption), QFont::Medium));
    vitalityStatus_->setProperty("live", text.statusIsLive);

    const std::optional<GoalProgress>& goal = model_->data().todayWordGoal;
    goalLine_->setVisible(goal.has_value());
    if (goal) {
        goalBar_->setValue(flame.goalFraction);
        design::PlainText::setText(
            *goalCaption_, Format::int_(state_->tracking().snapshot().todayNetWords) +
                               QStringLiteral(" of ") + roundedFigure(goal->goal.target) +
                               QLatin1Char(' ') +
                               Format::noun(roundedInteger(goal->goal.target),
                                            QStringLiteral("word"), QStringLiteral("words")) +
                               QStringLiteral(" today"));
    }
}

void DashboardView::render() {
    renderHeader();
    renderVitality();
    views::clearLayout(*loaded_);
    loaded_->addWidget(primaryCards());
    loaded_->addWidget(rangeCard());
    loaded_->addWidget(momentumCard());
    loaded_->addWidget(currentProjectCard());
    loaded_->addWidget(goalsCard());
    loaded_->addWidget(recentSessionsCard());
}

QWidget* DashboardView::primaryCards() {
    const DashboardData& data = model_->data();
    const PeriodStatistics& stats = data.rangeStats;
    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("primaryCards"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(14);
    const QColor tint = design::Theme::accent();
    const std::array cards{
        new design::StatCard(data.range == DateRangeOption::today ? QStringLiteral("Today's words")
                                                                  : QStringLiteral("Net words"),
                             Format::int_(stats.netWords), QStringLiteral("Net manuscript change"),
                             "text.word.spacing", tint, grid),
        new design::StatCard(
            QStringLiteral("Active time"), qs(DurationFormatter::short_(stats.activeSeconds)),
            plainCounted(stats.sessions, QStringLiteral("session"), QStringLiteral("sessions")),
            "clock", tint, grid),
        new design::StatCard(QStringLiteral("Writing days"), plainInteger(stats.writingDays),
                             QStringLiteral("of ") +
                                 plainInteger(std::max<std::int64_t>(stats.scheduledDays, 1)) +
                                 QStringLiteral(" scheduled"),
                             "calendar.day.timeline.left", tint, grid),
        new design::StatCard(
            QStringLiteral("Current streak"),
            plainCounted(data.streak.currentStreak, QStringLiteral("day"), QStringLiteral("days")),
            QStringLiteral("Longest ") + plainInteger(data.streak.longestStreak), "flame", tint,
            grid),
    };
    for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
        cards[static_cast<std::size_t>(index)]->setObjectName(QStringLiteral("statCard"));
        cards[static_cast<std::size_t>(index)]->setMinimumWidth(10);
        layout->addWidget(cards[static_cast<std::size_t>(index)], 0, index);
        layout->setColumnStretch(index, 1);
    }
    return grid;
}

QWidget* DashboardView::rangeCard() {
    const DashboardData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 12, &layout);
    if (data.range == DateRangeOption::today || data.range == DateRangeOption::yesterday) {
        layout->addWidget(new design::SectionHeader(QStringLiteral("Today's timeline"),
                                                    QStringLiteral("Net words by hour"), content));
        auto* chart = new TimelineChart(content);
        chart->setHours(data.timeline);
        layout->addWidget(chart);
        return card(content, "timelineCard");
    }
    layout->addWidget(
        new design::SectionHeader(QStringLiteral("Daily output with trend"),
                                  QStringLiteral("Bars plus 7-day and 30-day averages"), content));
    auto* chart = new charts::RollingAverageChart(content);
    chart->setObjectName(QStringLiteral("trendChart"));
    chart->setHeight(240);
    chart->setData(data.trend, data.calendar.value_or(model_->calendar()));
    layout->addWidget(chart);
    return card(content, "rollingAverageCard");
}

QWidget* DashboardView::momentumCard() {
    const DashboardData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 12, &layout);
    layout->addWidget(new design::SectionHeader(QStringLiteral("This week vs last week"),
                                                QStringLiteral("Net words by weekday"), content));
    auto* chart = new charts::MomentumChart(content);
    chart->setObjectName(QStringLiteral("momentumChart"));
    chart->setHeight(180);
    chart->setData(data.momentum, data.calendar.value_or(model_->calendar()));
    layout->addWidget(chart);
    return card(content, "momentumCard");
}

QWidget* DashboardView::currentProjectCard() {
    const DashboardData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 12, &layout);
    layout->addWidget(new design::SectionHeader(QStringLiteral("Current project"), {}, content));
    if (!data.currentProject) {
        layout->addWidget(textLabel(QStringLiteral("No current project selected."), TextStyle::body,
                                    TextTone::secondary, content, "noProject"));
        return card(content, "currentProjectCard");
    }
    const Project& project = *data.currentProject;
    auto* row = new QHBoxLayout();
    row->setSpacing(16);
    auto* ring = new design::ProgressRing(currentProjectFraction(project), 10,
                                          design::Theme::accent(), content);
    ring->setObjectName(QStringLiteral("projectRing"));
    row->addWidget(ring, 0, Qt::AlignVCenter);
    QVBoxLayout* lines = nullptr;
    QWidget* linesWidget = stack(content, 4, &lines);
    lines->addWidget(textLabel(qs(project.title), TextStyle::headline, TextTone::primary,
                               linesWidget, "projectTitle"));
    lines->addWidget(textLabel(
        Format::counted(project.currentWordCount, QStringLiteral("word"), QStringLiteral("words")),
        TextStyle::callout, TextTone::secondary, linesWidget, "projectWords"));
    if (project.targetWordCount) {
        lines->addWidget(
            textLabel(QStringLiteral("Target ") + Format::int_(*project.targetWordCount),
                      TextStyle::caption, TextTone::secondary, linesWidget, "projectTarget"));
    }
    if (project.deadline) {
        lines->addWidget(
            textLabel(QStringLiteral("Deadline ") + Format::shortDayYear(*project.deadline),
                      TextStyle::caption, TextTone::secondary, linesWidget, "projectDeadline"));
    }
    if (data.deadlinePlan && data.deadlinePlan->status != DeadlinePlan::Status::complete) {
        const bool onTrack = data.deadlinePlan->status == DeadlinePlan::Status::onTrack;
        QLabel* pace = textLabel(roundedFigure(data.deadlinePlan->requiredWordsPerDay) +
                                     QStringLiteral(" words/day to finish on time"),
                                 TextStyle::caption, onTrack ? kGreen : design::Theme::ember(),
                                 linesWidget, "projectPace");
        pace->setProperty("onTrack", onTrack);
        lines->addWidget(pace);
    }
    row->addWidget(linesWidget, 0, Qt::AlignVCenter);
    row->addStretch(1);
    layout->addLayout(row);
    return card(content, "currentProjectCard");
}

QWidget* DashboardView::goalsCard() {
    const DashboardData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 12, &layout);
    layout->addWidget(new design::SectionHeader(QStringLiteral("Goal progress"), {}, content));
    if (data.goals.empty()) {
        layout->addWidget(textLabel(QStringLiteral("No goals configured yet. Add one in Goals."),
                                    TextStyle::body, TextTone::secondary, content, "noGoals"));
        return card(content, "goalsCard");
    }
    auto* grid = new AdaptiveGrid(150, 0, 16, content);
    grid->setObjectName(QStringLiteral("goalTiles"));
    for (const GoalProgress& progress : data.goals) {
        QVBoxLayout* tileLayout = nullptr;
        QWidget* tile = stack(grid, 6, &tileLayout);
        tile->setObjectName(QStringLiteral("goalTile"));
        tile->setProperty("goalID", qs(progress.goal.id));
        auto* ring = new ScaledProgressRing(progress.fraction, 8, 0.72, 78, tile);
        tileLayout->addWidget(ring, 0, Qt::AlignHCenter);
        QLabel* caption =
            textLabel(QString::fromUtf8(displayName(progress.goal.period)) + QStringLiteral(" · ") +
                          QString::fromUtf8(displayName(progress.goal.metric)),
                      TextStyle::caption, TextTone::primary, tile, "goalTileCaption");
        caption->setAlignment(Qt::AlignHCenter);
        tileLayout->addWidget(caption);
        QLabel* figures =
            textLabel(truncatedFigure(progress.currentValue) + QStringLiteral(" / ") +
                          goalTargetFigure(progress.goal.target),
                      TextStyle::caption2, TextTone::secondary, tile, "goalTileFigures");
        figures->setAlignment(Qt::AlignHCenter);
        tileLayout->addWidget(figures);
        tileLayout->addStretch(1);
        grid->addItem(tile);
    }
    layout->addWidget(grid);
    return card(content, "goalsCard");
}

QWidget* DashboardView::recentSessionsCard() {
    const DashboardData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 12, &layout);
    auto* top = new QHBoxLayout();
    top->addWidget(new design::SectionHeader(QStringLiteral("Recent sessions"), {}, content));
    top->addStretch(1);
    design::BrandButton* all = design::brandButton(QStringLiteral("View all"), false, content);
    all->setObjectName(QStringLiteral("viewAllSessions"));
    connect(all, &QAbstractButton::clicked, this, [this] {
        if (!state_.isNull()) {
            state_->setSelectedSection(SidebarSection::sessions);
        }
    });
    top->addWidget(all, 0, Qt::AlignVCenter);
    layout->addLayout(top);
    if (data.recentSessions.empty()) {
        layout->addWidget(
            textLabel(QStringLiteral("No sessions recorded yet. Start writing to see them here."),
                      TextStyle::body, TextTone::secondary, content, "noSessions"));
        return card(content, "recentSessionsCard");
    }
    for (std::size_t index = 0; index < data.recentSessions.size(); ++index) {
        const RecentSessionRow& entry = data.recentSessions[index];
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("sessionRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QVBoxLayout* leading = nullptr;
        QWidget* leadingWidget = stack(row, 2, &leading);
        QLabel* project =
            textLabel(entry.projectTitle ? qs(*entry.projectTitle) : QStringLiteral("Unassigned"),
                      TextStyle::subheadline, TextTone::primary, leadingWidget, "sessionProject");
        project->setFont(
            design::systemFont(design::pixelSize(TextStyle::subheadline), QFont::Medium));
        leading->addWidget(project);
        leading->addWidget(
            textLabel(Format::shortDay(entry.session.startedAt) + QStringLiteral(" · ") +
                          Format::time(entry.session.startedAt),
                      TextStyle::caption, TextTone::secondary, leadingWidget, "sessionWhen"));
        line->addWidget(leadingWidget, 0, Qt::AlignVCenter);
        line->addStretch(1);
        QVBoxLayout* trailing = nullptr;
        QWidget* trailingWidget = stack(row, 2, &trailing);
        QLabel* net = textLabel(netChange(entry.session.netWordChange), TextStyle::subheadline,
                                TextTone::primary, trailingWidget, "sessionNet");
        net->setFont(design::monospacedFont(design::pixelSize(TextStyle::subheadline)));
        net->setAlignment(Qt::AlignRight);
        trailing->addWidget(net);
        QLabel* active =
            textLabel(qs(DurationFormatter::short_(entry.session.activeSeconds)),
                      TextStyle::caption, TextTone::secondary, trailingWidget, "sessionActive");
        active->setAlignment(Qt::AlignRight);
        trailing->addWidget(active);
        line->addWidget(trailingWidget, 0, Qt::AlignVCenter);
        layout->addWidget(row);
        if (index + 1 < data.recentSessions.size()) {
            QFrame* divider = design::hairline(content);
            divider->setObjectName(QStringLiteral("sessionDivider"));
            divider->setFixedHeight(1);
            layout->addWidget(divider);
        }
    }
    return card(content, "recentSessionsCard");
}

}  // namespace lexmoor::app::screens
