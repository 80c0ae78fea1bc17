#include "screens/statistics/StatisticsView.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <variant>

#include "analytics/RoundedInteger.h"
#include "charts/DailyTrendCharts.h"
#include "charts/DistributionHistograms.h"
#include "charts/GoalPerformanceChart.h"
#include "charts/HeatmapAndClock.h"
#include "charts/OutputOverTimeCharts.h"
#include "charts/PaceAndEditCharts.h"
#include "charts/ProductivityByLengthChart.h"
#include "charts/ProjectComparisonCharts.h"
#include "charts/RecordsAndStreakCharts.h"
#include "charts/SessionTypeCharts.h"
#include "charts/VariabilityChart.h"
#include "charts/WorkBreakdownCharts.h"
#include "design/BrandHeader.h"
#include "design/DateRangeMenu.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Glass.h"
#include "design/SmallViews.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "screens/ScreenPieces.h"
#include "screens/statistics/StatisticsModel.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using charts::MarkColor;
using charts::PlotValue;
using design::DateRangeOption;
using design::Format;
using design::TextStyle;
using design::TextTone;

namespace {

constexpr int kSpacing = 26;
constexpr int kMargin = 28;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString plural(std::int64_t count, const QString& noun) {
    return plainCounted(count, noun, noun + QLatin1Char('s'));
}

// The panel's note where its list is empty: secondary callout, centred, at least 120 high.
QLabel* emptyNote(const QString& message, QWidget* parent) {
    QLabel* note = textLabel(message, TextStyle::callout, TextTone::secondary, parent, "emptyNote");
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setMinimumHeight(120);
    note->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return note;
}

// A picker on the segmented control, its options the enum's values as integers. It stands in
// a card's header with no label of its own: `label` is what a screen reader hears it called.
template <class Enum>
design::GlassSegmented* segmented(std::initializer_list<std::pair<Enum, const char*>> options,
                                  Enum selection, int width, const char* name, const QString& label,
                                  QWidget* parent) {
    QList<design::GlassSegmented::Option> list;
    for (const auto& [value, title] : options) {
        list.append({QVariant(static_cast<int>(value)), QString::fromUtf8(title)});
    }
    auto* picker = new design::GlassSegmented(std::move(list), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setAccessibleName(label);
    picker->setSelection(QVariant(static_cast<int>(selection)));
    picker->setFixedWidth(width);
    return picker;
}

charts::MatrixMetric chartMetric(MatrixMetric metric) {
    return metric == MatrixMetric::activeMinutes ? charts::MatrixMetric::activeMinutes
                                                 : charts::MatrixMetric::words;
}

}  // namespace

QString summaryDetail(DateRangeOption range, std::int64_t sessions) {
    return design::title(range) + QStringLiteral(" · ") +
           plural(sessions, QStringLiteral("session"));
}

QString writingDaysText(std::int64_t writingDays, std::int64_t scheduledDays) {
    return plainInteger(writingDays) + QStringLiteral(" of ") +
           plainInteger(std::max<std::int64_t>(scheduledDays, 1));
}

QString streakText(std::int64_t days) {
    return plural(days, QStringLiteral("day"));
}

QString roundedWordsText(double words) {
    return Format::int_(roundedInteger(words));
}

QString activeHoursText(double seconds) {
    return Format::decimal(seconds / 3600, 1);
}

QString firstTrackedText(const std::optional<Date>& day) {
    return day ? Format::shortDayYear(*day) : QStringLiteral("—");
}

QString writingClockSubtitle(DateRangeOption range) {
    return QStringLiteral("Words by hour, ") + design::title(range).toLower();
}

// --- DailyActiveTimeChart ---

DailyActiveTimeChart::DailyActiveTimeChart(QWidget* parent) : BareChart(parent) {
    setObjectName(QStringLiteral("dailyActiveTimeChart"));
    setHeight(kHeight);
}

void DailyActiveTimeChart::setData(std::vector<DailyStatistics> days, CalendarContext calendar,
                                   std::optional<Date> today) {
    days_ = std::move(days);
    calendar_ = std::move(calendar);
    today_ = today;
    relayout();
}

std::vector<QString> DailyActiveTimeChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Minutes")};
}

charts::ChartSpec DailyActiveTimeChart::spec() const {
    QColor fill = design::Theme::accent();
    fill.setAlphaF(0.22f);
    charts::AreaMark area;
    area.unit = CalendarUnit::day;
    area.color = MarkColor::fixed(fill, true);
    charts::LineMark line;
    line.unit = CalendarUnit::day;
    line.color = design::Theme::accent();
    for (const DailyStatistics& day : days_) {
        if (today_ && *today_ < day.date) {
            continue;
        }
        const charts::SeriesPoint point{PlotValue::time(day.date),
                                        PlotValue::number(day.activeSeconds / 60)};
        area.points.push_back(point);
        line.points.push_back(point);
    }
    charts::ChartSpec spec;
    spec.calendar = calendar_;
    if (!days_.empty() && calendar_) {
        spec.xAxis.timeSpan = {days_.front().date, calendar_->addingDays(1, days_.back().date)};
    }
    spec.marks.push_back(std::move(area));
    spec.marks.push_back(std::move(line));
    return spec;
}

// --- StatisticsView ---

StatisticsView::StatisticsView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Statistics"), parent),
      model_(new StatisticsModel(state, &design::interval, this)) {
    setObjectName(QStringLiteral("statisticsView"));
    attach(*model_);
    column().setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column().setSpacing(kSpacing);
    // The scroll bar keeps its place, so a short tab does not widen the page under the pointer.
    scrollArea().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    rangeMenu_ = new design::DateRangeMenu(model_->viewState().range, this);
    rangeMenu_->setObjectName(QStringLiteral("statisticsRange"));
    connect(rangeMenu_, &design::DateRangeMenu::rangeChosen, this, [this](DateRangeOption range) {
        rangeMenu_->setRange(range);
        model_->setRange(range);
    });
    addToolbarTrailing(rangeMenu_);

    auto* header = new design::BrandHeader(QStringLiteral("Statistics"),
                                           QStringLiteral("Your writing output and patterns"),
                                           "chart.bar.xaxis", this);
    header->setObjectName(QStringLiteral("statisticsHeader"));
    column().addWidget(header);

    QList<design::GlassSegmented::Option> tabs;
    for (const StatisticsTab tab : allCases<StatisticsTab>()) {
        tabs.append({QVariant(static_cast<int>(tab)), qs(displayName(tab))});
    }
    tabPicker_ = new design::GlassSegmented(std::move(tabs), this);
    tabPicker_->setObjectName(QStringLiteral("statisticsTabs"));
    tabPicker_->setAccessibleName(QStringLiteral("Statistics tabs"));
    tabPicker_->setSelection(QVariant(static_cast<int>(model_->viewState().tab)));
    connect(tabPicker_, &design::GlassSegmented::valueClicked, this, [this](const QVariant& value) {
        const auto tab = static_cast<StatisticsTab>(value.toInt());
        tabPicker_->setSelection(value);
        model_->setTab(tab);
    });
    column().addWidget(tabPicker_);

    content_ = new QVBoxLayout();
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(kSpacing);
    column().addLayout(content_);
    column().addStretch(1);

    connect(model_, &StatisticsModel::matrixMetricChanged, this, &StatisticsView::renderHeatmap);
}

StatisticsView::~StatisticsView() = default;

void StatisticsView::render() {
    views::clearLayout(*content_);
    heatmap_ = nullptr;
    tabPicker_->setSelection(QVariant(static_cast<int>(model_->data().tab)));
    switch (model_->data().tab) {
        case StatisticsTab::overview:
            renderOverview();
            break;
        case StatisticsTab::time:
            renderTime();
            break;
        case StatisticsTab::pace:
            renderPace();
            break;
        case StatisticsTab::sessions:
            renderBreakdown();
            break;
        case StatisticsTab::progress:
            renderProgress();
            break;
        case StatisticsTab::allTime:
            renderAllTime();
            break;
    }
}

template <class Build>
QWidget* StatisticsView::panel(const QString& title, std::optional<QString> subtitle, bool hasData,
                               const QString& note, const char* name, Build&& build) {
    auto* result = new design::Panel(title, std::move(subtitle), this);
    result->setObjectName(QString::fromLatin1(name));
    result->setContent(hasData ? static_cast<QWidget*>(build(result)) : emptyNote(note, result));
    return result;
}

QWidget* StatisticsView::pair(QWidget* leading, QWidget* trailing) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    for (QWidget* card : {leading, trailing}) {
        card->setMinimumWidth(10);
        card->setSizePolicy(QSizePolicy::Expanding, card->sizePolicy().verticalPolicy());
        layout->addWidget(card, 1, Qt::AlignTop);
    }
    return row;
}

QWidget* StatisticsView::summaryPanel() {
    const auto& overview = std::get<OverviewTabData>(model_->data().content);
    const PeriodStatistics& period = overview.period;
    auto* result = new design::Panel(std::nullopt, std::nullopt, this);
    result->setObjectName(QStringLiteral("summaryPanel"));
    auto* content = new QWidget(result);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(28);
    auto* hero =
        new design::HeroMetric(Format::int_(period.netWords), QStringLiteral("net words"),
                               summaryDetail(model_->data().range, period.sessions), content);
    hero->setObjectName(QStringLiteral("summaryHero"));
    row->addWidget(hero, 0, Qt::AlignTop);

    QFrame* divider = design::hairline(content, 0.12, Qt::Vertical);
    divider->setFixedSize(1, 96);
    row->addWidget(divider, 0, Qt::AlignTop);

    auto* rows = new QWidget(content);
    rows->setMaximumWidth(300);
    rows->setMinimumWidth(240);
    auto* lines = new QVBoxLayout(rows);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    const std::pair<QString, QString> figures[] = {
        {QStringLiteral("Active time"), qs(DurationFormatter::short_(period.activeSeconds))},
        {QStringLiteral("Average / day"), roundedWordsText(period.averageWordsPerDay)},
        {QStringLiteral("Writing days"), writingDaysText(period.writingDays, period.scheduledDays)},
        {QStringLiteral("Current streak"), streakText(overview.currentStreak)},
    };
    for (const auto& [label, value] : figures) {
        auto* line = new design::MetricRow(label, value, rows);
        line->setObjectName(QStringLiteral("summaryRow"));
        lines->addWidget(line);
    }
    row->addWidget(rows, 0, Qt::AlignTop);
    row->addStretch(1);
    result->setContent(content);
    return result;
}

void StatisticsView::renderOverview() {
    const StatisticsTabData& data = model_->data();
    const auto& overview = std::get<OverviewTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());

    auto* records = new design::Panel(QStringLiteral("Personal records"), std::nullopt, this);
    records->setObjectName(QStringLiteral("recordsPanel"));
    auto* strip = new charts::RecordsStrip(records);
    strip->setData(overview.lifetime, overview.bestWeekWords);
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    records->setContent(strip);
    content_->addWidget(records);

    content_->addWidget(summaryPanel());

    content_->addWidget(panel(QStringLiteral("Daily output with trend"),
                              QStringLiteral("Bars with 7- and 30-day averages"), true, {},
                              "dailyTrendPanel", [&](QWidget* parent) {
                                  auto* chart = new charts::RollingAverageChart(parent);
                                  chart->setHeight(240);
                                  chart->setData(overview.days, calendar, data.today);
                                  return chart;
                              }));

    auto* histogram = new charts::DailyOutputHistogramChart(this);
    histogram->setObjectName(QStringLiteral("dailyOutputCard"));
    auto* picker = segmented<DailyOutputMetric>(
        {{DailyOutputMetric::netWords, "Net words"},
         {DailyOutputMetric::grossWorked, "Gross words worked"}},
        model_->viewState().dailyMetric, 280, "dailyMetricPicker", QStringLiteral("Metric"), this);
    connect(picker, &design::GlassSegmented::valueClicked, this,
            [this, picker](const QVariant& value) {
                picker->setSelection(value);
                model_->setDailyMetric(static_cast<DailyOutputMetric>(value.toInt()));
            });
    histogram->setDistribution(overview.distribution, picker);
    content_->addWidget(histogram);
}

void StatisticsView::renderTime() {
    const StatisticsTabData& data = model_->data();
    const auto& time = std::get<TimeTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());

    content_->addWidget(panel(QStringLiteral("Daily active time"),
                              QStringLiteral("Minutes of active input"), true, {},
                              "dailyActiveTimePanel", [&](QWidget* parent) {
                                  auto* chart = new DailyActiveTimeChart(parent);
                                  chart->setData(time.days, calendar, data.today);
                                  return chart;
                              }));

    QWidget* clock =
        panel(QStringLiteral("Writing clock"), writingClockSubtitle(data.range), true, {},
              "writingClockPanel", [&](QWidget* parent) {
                  auto* centred = new QWidget(parent);
                  centred->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
                  auto* row = new QHBoxLayout(centred);
                  row->setContentsMargins(0, 0, 0, 0);
                  row->addStretch(1);
                  auto* dial = new charts::WritingClock(centred);
                  dial->setData(time.hourlyValues, 200);
                  row->addWidget(dial);
                  row->addStretch(1);
                  return centred;
              });
    QWidget* focus =
        panel(QStringLiteral("Focus vs active"), QStringLiteral("Input vs reading/thinking"), true,
              {}, "focusActivePanel", [&](QWidget* parent) {
                  auto* chart = new charts::FocusActiveStackChart(parent);
                  chart->setHeight(220);
                  chart->setData(time.days, calendar);
                  return chart;
              });
    content_->addWidget(pair(clock, focus));

    auto* matrix = new design::Panel(std::nullopt, std::nullopt, this);
    matrix->setObjectName(QStringLiteral("heatmapPanel"));
    auto* body = new QWidget(matrix);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* header = new QHBoxLayout();
    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    titles->addWidget(textLabel(QStringLiteral("When you write"), TextStyle::headline,
                                TextTone::primary, body, "heatmapTitle"));
    titles->addWidget(textLabel(QStringLiteral("Day of week by hour"), TextStyle::caption,
                                TextTone::secondary, body, "heatmapSubtitle"));
    header->addLayout(titles);
    header->addStretch(1);
    auto* menu = new QComboBox(body);
    menu->setObjectName(QStringLiteral("matrixMetricMenu"));
    menu->setAccessibleName(QStringLiteral("Metric"));
    menu->addItem(QStringLiteral("Words"), static_cast<int>(MatrixMetric::words));
    menu->addItem(QStringLiteral("Active time"), static_cast<int>(MatrixMetric::activeMinutes));
    menu->setCurrentIndex(menu->findData(static_cast<int>(model_->viewState().matrixMetric)));
    menu->setFixedWidth(150);
    connect(menu, &QComboBox::activated, this, [this, menu](int index) {
        model_->setMatrixMetric(static_cast<MatrixMetric>(menu->itemData(index).toInt()));
    });
    header->addWidget(design::glassPicker(menu, body), 0, Qt::AlignTop);
    // Its card says what it picks; a screen reader hears that from the label tied to it.
    design::GlassLabeled::tieUnseen(*menu, menu->accessibleName());
    column->addLayout(header);
    heatmap_ = new charts::HourWeekdayHeatmap(body);
    column->addWidget(heatmap_);
    matrix->setContent(body);
    content_->addWidget(matrix);
    renderHeatmap();
}

void StatisticsView::renderHeatmap() {
    if (heatmap_.isNull() || !std::holds_alternative<TimeTabData>(model_->data().content)) {
        return;
    }
    heatmap_->setData(std::get<TimeTabData>(model_->data().content).cells,
                      chartMetric(model_->viewState().matrixMetric));
}

void StatisticsView::renderPace() {
    const StatisticsTabData& data = model_->data();
    const auto& pace = std::get<PaceTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());
    const bool hasPace = !pace.pace.empty();

    // Only Word and Pages report character counts, and neither runs here: say so rather than
    // point the writer to them.
    content_->addWidget(panel(
        QStringLiteral("Pace over time"),
        QStringLiteral("Estimated from document character growth"), hasPace,
        QStringLiteral("No character data yet. Pace needs character counts, which only Word and "
                       "Pages report; they do not run on Linux."),
        "paceTrendPanel", [&](QWidget* parent) {
            auto* chart = new charts::PaceTrendChart(parent);
            chart->setHeight(220);
            chart->setData(pace.pace, calendar);
            return chart;
        }));
    content_->addWidget(panel(QStringLiteral("Pace distribution"), std::nullopt, hasPace,
                              QStringLiteral("No data yet."), "paceHistogramPanel",
                              [&](QWidget* parent) {
                                  auto* chart = new charts::PaceHistogramChart(parent);
                                  chart->setHeight(200);
                                  chart->setData(pace.pace);
                                  return chart;
                              }));

    auto* variability = new charts::VariabilityChart(calendar, this);
    variability->setObjectName(QStringLiteral("variabilityCard"));
    variability->setSeries(pace.variability);
    QWidget* addedRemoved = panel(
        QStringLiteral("Added vs removed"),
        QStringLiteral("Estimated where exact edits are unavailable"), !pace.addedRemoved.empty(),
        QStringLiteral("No data in this range."), "addedRemovedPanel", [&](QWidget* parent) {
            auto* chart = new charts::AddedRemovedChart(parent);
            chart->setHeight(200);
            chart->setData(pace.addedRemoved, calendar);
            return chart;
        });
    content_->addWidget(pair(variability, addedRemoved));

    auto* cadence = new charts::WritingCadenceHistogramChart(this);
    cadence->setObjectName(QStringLiteral("cadenceCard"));
    cadence->setCadence(pace.cadence);
    content_->addWidget(cadence);
}

void StatisticsView::renderBreakdown() {
    const StatisticsTabData& data = model_->data();
    const auto& breakdown = std::get<BreakdownTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());
    const QString noSessions = QStringLiteral("No sessions in this range.");

    content_->addWidget(panel(QStringLiteral("Session efficiency"),
                              QStringLiteral("Active minutes vs net words, by type"),
                              !breakdown.points.empty(), noSessions, "sessionEfficiencyPanel",
                              [&](QWidget* parent) {
                                  auto* chart = new charts::SessionScatterChart(parent);
                                  chart->setHeight(240);
                                  chart->setData(breakdown.points);
                                  return chart;
                              }));

    auto* durations = new charts::SessionDurationHistogramChart(this);
    durations->setObjectName(QStringLiteral("sessionDurationCard"));
    durations->setDistribution(breakdown.durations);
    QWidget* types =
        panel(QStringLiteral("Session types"), QStringLiteral("Net words by type"),
              !breakdown.types.empty(), noSessions, "sessionTypesPanel", [&](QWidget* parent) {
                  auto* chart = new charts::SessionTypeStackChart(parent);
                  chart->setHeight(220);
                  chart->setData(breakdown.types, calendar);
                  return chart;
              });
    content_->addWidget(pair(durations, types));

    auto* byLength = new charts::ProductivityByLengthChart(this);
    byLength->setObjectName(QStringLiteral("productivityByLengthCard"));
    byLength->setData(breakdown.byLength);
    auto* byType = new charts::WorkTypeProductivityChart(this);
    byType->setObjectName(QStringLiteral("workTypeCard"));
    byType->setItems(breakdown.byWorkType);
    content_->addWidget(pair(byLength, byType));
}

void StatisticsView::renderProgress() {
    const StatisticsTabData& data = model_->data();
    const auto& progress = std::get<ProgressTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());

    content_->addWidget(
        panel(QStringLiteral("Project mix"), QStringLiteral("Daily words by project"),
              !progress.projectMix.empty(), QStringLiteral("No project activity in this range."),
              "projectMixPanel", [&](QWidget* parent) {
                  auto* chart = new charts::ProjectMixChart(parent);
                  chart->setHeight(220);
                  chart->setData(progress.projectMix, progress.projectNames, calendar);
                  return chart;
              }));

    auto* goals = new charts::GoalPerformanceChart(calendar, this);
    goals->setObjectName(QStringLiteral("goalPerformanceCard"));
    auto* picker = segmented<GoalPeriod>({{GoalPeriod::daily, "Daily"},
                                          {GoalPeriod::weekly, "Weekly"},
                                          {GoalPeriod::monthly, "Monthly"}},
                                         model_->viewState().goalPeriod, 260, "goalPeriodPicker",
                                         QStringLiteral("Goal period"), this);
    connect(picker, &design::GlassSegmented::valueClicked, this,
            [this, picker](const QVariant& value) {
                picker->setSelection(value);
                model_->setGoalPeriod(static_cast<GoalPeriod>(value.toInt()));
            });
    goals->setHistory(progress.goals, picker);
    content_->addWidget(goals);

    content_->addWidget(panel(QStringLiteral("Streak history"), std::nullopt,
                              !progress.streaks.empty(), QStringLiteral("No streaks yet."),
                              "streakHistoryPanel", [&](QWidget* parent) {
                                  auto* chart = new charts::StreakLadderChart(parent);
                                  chart->setHeight(180);
                                  chart->setData(progress.streaks, calendar);
                                  return chart;
                              }));
}

QWidget* StatisticsView::lifetimePanel() {
    const auto& allTime = std::get<AllTimeTabData>(model_->data().content);
    const LifetimeStatistics& lifetime = allTime.lifetime;
    auto* result =
        new design::Panel(QStringLiteral("Lifetime"), QStringLiteral("All tracked writing"), this);
    result->setObjectName(QStringLiteral("lifetimePanel"));
    auto* grid = new QWidget(result);
    grid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(24);
    layout->setVerticalSpacing(14);
    const std::pair<QString, QString> figures[] = {
        {QStringLiteral("Net words"), Format::int_(lifetime.lifetimeNetWords)},
        {QStringLiteral("Writing days"), Format::int_(lifetime.writingDays)},
        {QStringLiteral("Active hours"), activeHoursText(lifetime.totalActiveSeconds)},
        {QStringLiteral("Sessions"), Format::int_(lifetime.totalSessions)},
        {QStringLiteral("Projects"), Format::int_(lifetime.projectCount)},
        {QStringLiteral("Completed"), Format::int_(lifetime.completedProjects)},
        {QStringLiteral("First tracked"), firstTrackedText(lifetime.firstTrackedDay)},
        {QStringLiteral("Avg / session"), roundedWordsText(lifetime.averageWordsPerSession)},
    };
    constexpr int kColumns = 4;
    int index = 0;
    for (const auto& [label, value] : figures) {
        auto* line = new design::MetricRow(label, value, grid);
        line->setObjectName(QStringLiteral("lifetimeRow"));
        line->setMinimumWidth(10);
        layout->addWidget(line, index / kColumns, index % kColumns, Qt::AlignVCenter);
        ++index;
    }
    for (int column = 0; column < kColumns; ++column) {
        layout->setColumnStretch(column, 1);
    }
    result->setContent(grid);
    return result;
}

void StatisticsView::renderAllTime() {
    const StatisticsTabData& data = model_->data();
    const auto& allTime = std::get<AllTimeTabData>(data.content);
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());
    content_->addWidget(lifetimePanel());

    auto* cumulative = new charts::CumulativeOutputChart(calendar, this);
    cumulative->setObjectName(QStringLiteral("cumulativeCard"));
    auto* picker = segmented<CumulativeOutputMetric>(
        {{CumulativeOutputMetric::netWords, "Net manuscript words"},
         {CumulativeOutputMetric::grossWorked, "Gross words worked"}},
        model_->viewState().cumulativeMetric, 300, "cumulativeMetricPicker",
        QStringLiteral("Metric"), this);
    connect(picker, &design::GlassSegmented::valueClicked, this,
            [this, picker](const QVariant& value) {
                picker->setSelection(value);
                model_->setCumulativeMetric(static_cast<CumulativeOutputMetric>(value.toInt()));
            });
    cumulative->setPoints(allTime.cumulative, model_->viewState().cumulativeMetric, picker);
    content_->addWidget(cumulative);
}

}  // namespace lexmoor::app::screens
