#include "screens/daily/CalendarView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "design/BrandHeader.h"
#include "design/FocusRing.h"
#include "design/FormControls.h"
#include "design/Format.h"
#include "design/Headers.h"
#include "design/SmallViews.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "screens/ScreenPieces.h"
#include "screens/daily/CalendarModel.h"
#include "screens/daily/CalendarMonthBars.h"
#include "screens/daily/HeatmapView.h"
#include "shell/views/ViewSupport.h"

namespace lexmoor::app::screens {

using design::Format;
using design::TextStyle;
using design::TextTone;

namespace {

constexpr int kDetailWidth = 340;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QWidget* stack(QWidget* parent, int spacing, QVBoxLayout** layout) {
    auto* widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

QWidget* card(QWidget* content, const char* name) {
    QWidget* result = design::cardStyle(content);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

QString netChange(const std::optional<std::int64_t>& net) {
    if (!net) {
        return QStringLiteral("—");
    }
    return *net >= 0 ? QStringLiteral("+") + Format::int_(*net) : Format::int_(*net);
}

QString wordsPerMinute(const DailyStatistics& day) {
    if (!(day.activeSeconds > 0) || day.netWords == 0) {
        return QStringLiteral("—");
    }
    return Format::decimal(static_cast<double>(day.netWords) / (day.activeSeconds / 60), 1);
}

QString timeOrDash(const std::optional<Date>& date) {
    return date ? Format::time(*date) : QStringLiteral("—");
}

}  // namespace

CalendarView::CalendarView(AppState& state, QWidget* parent)
    : ScreenView(QStringLiteral("Calendar"), parent), model_(new CalendarModel(state, this)) {
    setObjectName(QStringLiteral("calendarView"));
    attach(*model_);

    column().addWidget(new design::BrandHeader(QStringLiteral("Calendar"),
                                               QStringLiteral("Your daily writing heatmap"),
                                               "calendar", this));

    auto* pickerRow = new QHBoxLayout();
    pickerRow->addStretch(1);
    QList<design::GlassSegmented::Option> metrics;
    for (const HeatmapMetric metric : kHeatmapMetrics) {
        metrics.append({static_cast<int>(metric), QString::fromUtf8(metricTitle(metric))});
    }
    metric_ = new design::GlassSegmented(metrics, this);
    metric_->setObjectName(QStringLiteral("heatmapMetric"));
    metric_->setAccessibleName(QStringLiteral("Metric"));
    metric_->setFixedWidth(320);
    metric_->setSelection(static_cast<int>(model_->metric()));
    connect(metric_, &design::GlassSegmented::valueClicked, this, [this](const QVariant& value) {
        metric_->setSelection(value);
        model_->setMetric(static_cast<HeatmapMetric>(value.toInt()));
    });
    pickerRow->addWidget(metric_);
    column().addLayout(pickerRow);

    auto* mainRow = new QHBoxLayout();
    mainRow->setSpacing(20);
    QVBoxLayout* heatmapColumn = nullptr;
    QWidget* heatmapSide = stack(this, 12, &heatmapColumn);
    heatmapSide->setMinimumWidth(10);

    heatmap_ = new HeatmapView();
    heatmapScroller_ = new QScrollArea();
    heatmapScroller_->setObjectName(QStringLiteral("heatmapScroller"));
    heatmapScroller_->setFrameShape(QFrame::NoFrame);
    heatmapScroller_->setWidgetResizable(false);
    heatmapScroller_->setWidget(heatmap_);
    // The scroller fills its widget by default; the grid sits on the card's glass.
    heatmap_->setAutoFillBackground(false);
    heatmapScroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heatmapScroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    heatmapScroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tab reaches the grid's day cursor, not the scroller: the cursor's moves scroll the year.
    // The grid's ring goes around the scroller, in the card's margin on the glass, not inside
    // over the coloured days; the cursor's own ring marks its day.
    heatmapScroller_->setFocusPolicy(Qt::NoFocus);
    design::FocusRing::attach(*heatmap_, *heatmapScroller_, 4);
    connect(heatmap_, &HeatmapView::cursorMoved, this, [this](QRect area) {
        heatmapScroller_->ensureVisible(area.center().x(), area.center().y(), area.width() / 2 + 1,
                                        area.height() / 2);
    });
    // Transparent by not filling, not by a style sheet: a style sheet fixes the palettes of
    // the scroller and the grid, which then miss the switch between light and dark.
    heatmapScroller_->setAutoFillBackground(false);
    heatmapScroller_->viewport()->setAutoFillBackground(false);
    heatmapScroller_->setFixedHeight(heatmap_->sizeHint().height() +
                                     heatmapScroller_->horizontalScrollBar()->sizeHint().height());
    QScrollBar* bar = heatmapScroller_->horizontalScrollBar();
    // Kept at the right end through relayouts until the writer scrolls it.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] { followEnd_ = false; });
    connect(bar, &QAbstractSlider::rangeChanged, this, [this, bar](int, int maximum) {
        if (followEnd_) {
            bar->setValue(maximum);
        }
    });
    heatmapColumn->addWidget(card(heatmapScroller_, "heatmapCard"));
    heatmapColumn->addWidget(heatmapLegend(heatmapSide));
    mainRow->addWidget(heatmapSide, 1, Qt::AlignTop);
    connect(heatmap_, &HeatmapView::cellClicked, this, [this](const HeatmapCell& cell) {
        heatmap_->setSelectedKey(cell.id);
        model_->select(cell);
    });

    auto* detail = new QWidget(this);
    detail->setObjectName(QStringLiteral("calendarDetail"));
    detail->setFixedWidth(kDetailWidth);
    detailSlot_ = new QVBoxLayout(detail);
    detailSlot_->setContentsMargins(0, 0, 0, 0);
    mainRow->addWidget(detail, 0, Qt::AlignTop);
    column().addLayout(mainRow);

    QVBoxLayout* monthColumn = nullptr;
    QWidget* monthContent = stack(this, 12, &monthColumn);
    monthHeaderSlot_ = new QVBoxLayout();
    monthHeaderSlot_->setContentsMargins(0, 0, 0, 0);
    monthColumn->addLayout(monthHeaderSlot_);
    monthBars_ = new CalendarMonthBars(monthContent);
    monthColumn->addWidget(monthBars_);
    column().addWidget(card(monthContent, "monthBarsCard"));
    column().addStretch(1);

    connect(model_, &CalendarModel::heatmapChanged, this, &CalendarView::renderHeatmap);
}

CalendarView::~CalendarView() = default;

void CalendarView::showEvent(QShowEvent* event) {
    ScreenView::showEvent(event);
    if (followEnd_ && !scrollQueued_) {
        // After the first layout has sized the grid and its scroller.
        scrollQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                scrollQueued_ = false;
                if (followEnd_) {
                    QScrollBar* bar = heatmapScroller_->horizontalScrollBar();
                    bar->setValue(bar->maximum());
                }
            },
            Qt::QueuedConnection);
    }
}

void CalendarView::renderHeatmap() {
    const CalendarData& data = model_->data();
    heatmap_->setWeeks(data.weeks);
    const std::optional<DailyStatistics>& selected = model_->selectedDay();
    heatmap_->setSelectedKey(selected ? std::optional(selected->dayKey) : std::nullopt);
}

void CalendarView::render() {
    const CalendarData& data = model_->data();
    const CalendarContext calendar = data.calendar.value_or(model_->calendar());
    QStringList labels;
    for (int row = 0; row < 7; ++row) {
        labels.append(qs(weekdayLabel(row, calendar)));
    }
    heatmap_->setLabels(labels);
    renderHeatmap();

    views::clearLayout(*detailSlot_);
    detailSlot_->addWidget(detailPanel());

    views::clearLayout(*monthHeaderSlot_);
    monthHeaderSlot_->addWidget(new design::SectionHeader(Format::monthYear(data.monthStart),
                                                          QStringLiteral("Daily output"),
                                                          monthBars_->parentWidget()));
    monthBars_->setDays(data.month, calendar);
}

QWidget* CalendarView::detailPanel() {
    if (model_->selectedDay()) {
        return dailyDetail();
    }
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 10, &layout);
    layout->addWidget(new design::SectionHeader(QStringLiteral("Daily detail"),
                                                QStringLiteral("Select a day"), content));
    QLabel* prompt = textLabel(QStringLiteral("Click a day on the heatmap to see its details."),
                               TextStyle::body, TextTone::secondary, content, "detailPrompt");
    prompt->setWordWrap(true);
    layout->addWidget(prompt);
    return card(content, "detailPanel");
}

QWidget* CalendarView::dailyDetail() {
    const DailyStatistics& day = *model_->selectedDay();
    const CalendarData& data = model_->data();
    QVBoxLayout* layout = nullptr;
    QWidget* content = stack(this, 14, &layout);
    layout->addWidget(
        new design::SectionHeader(Format::day(day.date), QStringLiteral("Daily detail"), content));

    auto* tiles = new QWidget(content);
    tiles->setObjectName(QStringLiteral("detailTiles"));
    auto* grid = new QGridLayout(tiles);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(12);
    grid->setHorizontalSpacing(12);
    const std::array<std::pair<QString, QString>, 8> figures{{
        {QStringLiteral("Words"), Format::int_(day.netWords)},
        {QStringLiteral("Active"), qs(DurationFormatter::short_(day.activeSeconds))},
        {QStringLiteral("Focus"), qs(DurationFormatter::short_(day.focusSeconds))},
        {QStringLiteral("Sessions"), plainInteger(day.sessionCount)},
        {QStringLiteral("WPM"), wordsPerMinute(day)},
        {QStringLiteral("First session"), timeOrDash(day.firstSessionAt)},
        {QStringLiteral("Last session"), timeOrDash(day.lastSessionAt)},
        {QStringLiteral("Projects"), plainInteger(day.projectCount)},
    }};
    for (std::size_t index = 0; index < figures.size(); ++index) {
        auto* tile = new design::MetricTile(figures[index].first, figures[index].second,
                                            std::nullopt, tiles);
        tile->setObjectName(QStringLiteral("detailTile"));
        tile->setMinimumWidth(10);
        grid->addWidget(tile, static_cast<int>(index / 2), static_cast<int>(index % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(tiles);

    if (data.sessions.empty()) {
        layout->addWidget(textLabel(QStringLiteral("No sessions on this day."), TextStyle::body,
                                    TextTone::secondary, content, "noDaySessions"));
        return card(content, "detailPanel");
    }
    layout->addWidget(textLabel(QStringLiteral("Sessions"), TextStyle::headline, TextTone::primary,
                                content, "daySessionsTitle"));
    for (const CalendarSessionRow& entry : data.sessions) {
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("daySessionRow"));
        row->setProperty("sessionID", qs(entry.session.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        QVBoxLayout* leading = nullptr;
        QWidget* leadingWidget = stack(row, 2, &leading);
        QLabel* project = textLabel(
            entry.projectTitle ? qs(*entry.projectTitle) : QStringLiteral("Unassigned"),
            TextStyle::subheadline, TextTone::primary, leadingWidget, "daySessionProject");
        project->setFont(
            design::systemFont(design::pixelSize(TextStyle::subheadline), QFont::Medium));
        leading->addWidget(project);
        leading->addWidget(textLabel(
            Format::sessionTimes(entry.session.startedAt, entry.session.endedAt) +
                QStringLiteral(" · ") +
                QString::fromUtf8(
                    displayName(entry.session.sessionType).data(),
                    static_cast<qsizetype>(displayName(entry.session.sessionType).size())),
            TextStyle::caption, TextTone::secondary, leadingWidget, "daySessionWhen"));
        line->addWidget(leadingWidget, 1, Qt::AlignVCenter);
        QLabel* net = textLabel(netChange(entry.session.netWordChange), TextStyle::subheadline,
                                TextTone::primary, row, "daySessionNet");
        net->setFont(design::monospacedFont(design::pixelSize(TextStyle::subheadline)));
        net->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(net, 0, Qt::AlignVCenter);
        layout->addWidget(row);
        QFrame* divider = design::hairline(content);
        divider->setObjectName(QStringLiteral("daySessionDivider"));
        divider->setFixedHeight(1);
        layout->addWidget(divider);
    }
    return card(content, "detailPanel");
}

}  // namespace lexmoor::app::screens
