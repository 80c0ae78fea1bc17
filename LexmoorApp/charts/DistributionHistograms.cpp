#include "charts/DistributionHistograms.h"

#include "analytics/RoundedInteger.h"
#include "charts/ChartContent.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"

namespace lexmoor::app::charts {

using design::Theme;

void HistogramCard::fill(const std::vector<HistogramBin>& bins, const DistributionSummary& summary,
                         bool isEmpty, Texts texts, QWidget* accessory) {
    Fields fields;
    fields.title = texts.title;
    fields.subtitle = texts.subtitle;
    fields.isEmpty = isEmpty;
    fields.emptyMessage = texts.emptyMessage;
    fields.accessibilitySummary = texts.summary;
    fields.accessory = accessory;
    fields.content = [this, bins, summary, withKey = texts.withKey,
                      format = texts.format]() -> QWidget* {
        ChartSpec spec;
        for (const HistogramBin& bin : bins) {
            spec.marks.push_back(BarMark{PlotValue::category(ChartText::fromUtf8(bin.label)),
                                         PlotValue::number(static_cast<double>(bin.count)),
                                         std::nullopt,
                                         MarkColor::fixed(Theme::ember(), true),
                                         2,
                                         {}});
        }
        spec.xAxis.grid = false;
        QVBoxLayout* column = nullptr;
        QWidget* content = makeContentColumn(column);
        chart_ = makeChartView(std::move(spec), 190, content);
        column->addWidget(chart_);
        if (withKey) {
            keyRow_ = new KeyRow({{QStringLiteral("Median"), Theme::ember()},
                                  {QStringLiteral("Mean"), Theme::gold()}},
                                 KeyRow::Swatch::bar, content);
            column->addWidget(keyRow_);
        }
        statsRow_ = new DistributionStatsRow(summary, format, content);
        column->addWidget(statsRow_);
        return content;
    };
    setFields(std::move(fields));
}

SessionDurationHistogramChart::SessionDurationHistogramChart(QWidget* parent)
    : HistogramCard(parent) {
    setDistribution({});
}

void SessionDurationHistogramChart::setDistribution(SessionDurationDistribution distribution) {
    distribution_ = std::move(distribution);
    const DistributionSummary& summary = distribution_.summary;
    Texts texts;
    texts.title = QStringLiteral("Session duration");
    texts.subtitle = QStringLiteral("How long your sessions actually last");
    texts.emptyMessage = QStringLiteral("No completed sessions with a valid duration yet.");
    texts.summary =
        QStringLiteral("Session duration histogram. ") +
        ChartText::plain(distribution_.sessionCount) + QLatin1Char(' ') +
        design::Format::noun(distribution_.sessionCount, QStringLiteral("session"),
                             QStringLiteral("sessions")) +
        QStringLiteral(". Median ") + ChartText::rounded(summary.median) + QLatin1Char(' ') +
        design::Format::noun(roundedInteger(summary.median), QStringLiteral("minute"),
                             QStringLiteral("minutes")) +
        QStringLiteral(", mean ") + ChartText::rounded(summary.mean) + QLatin1Char(' ') +
        design::Format::noun(roundedInteger(summary.mean), QStringLiteral("minute"),
                             QStringLiteral("minutes")) +
        QLatin1Char('.');
    texts.withKey = true;
    texts.format = [](double minutes) { return ChartText::rounded(minutes) + QLatin1Char('m'); };
    fill(distribution_.bins, summary, distribution_.sessionCount == 0, std::move(texts), nullptr);
}

DailyOutputHistogramChart::DailyOutputHistogramChart(QWidget* parent) : HistogramCard(parent) {
    setDistribution({});
}

void DailyOutputHistogramChart::setDistribution(DailyOutputDistribution distribution,
                                                QWidget* accessory) {
    distribution_ = std::move(distribution);
    Texts texts;
    texts.title = QStringLiteral("Daily output distribution");
    texts.subtitle = distribution_.metric == DailyOutputMetric::grossWorked
                         ? QStringLiteral("Gross words worked per writing day (estimated)")
                         : QStringLiteral("Net words per writing day");
    texts.emptyMessage = QStringLiteral("No writing days in this range.");
    texts.summary =
        QStringLiteral("Daily output histogram. ") +
        ChartText::plain(distribution_.writingDayCount) + QLatin1Char(' ') +
        design::Format::noun(distribution_.writingDayCount, QStringLiteral("writing day"),
                             QStringLiteral("writing days")) +
        QStringLiteral(". Median ") + ChartText::rounded(distribution_.summary.median) +
        QLatin1Char(' ') +
        design::Format::noun(roundedInteger(distribution_.summary.median), QStringLiteral("word"),
                             QStringLiteral("words")) +
        QLatin1Char('.');
    texts.format = [](double words) { return design::Format::int_(roundedInteger(words)); };
    fill(distribution_.bins, distribution_.summary, distribution_.writingDayCount == 0,
         std::move(texts), accessory);
}

WritingCadenceHistogramChart::WritingCadenceHistogramChart(QWidget* parent)
    : HistogramCard(parent) {
    setCadence({});
}

void WritingCadenceHistogramChart::setCadence(WritingCadence cadence) {
    cadence_ = std::move(cadence);
    Texts texts;
    texts.title = QStringLiteral("Writing cadence");
    texts.subtitle =
        QStringLiteral("Time between the end of one session and the start of the next");
    texts.emptyMessage = QStringLiteral("Need at least two sessions to measure gaps.");
    texts.summary =
        QStringLiteral("Writing cadence histogram. ") + ChartText::plain(cadence_.gapCount) +
        QLatin1Char(' ') +
        design::Format::noun(cadence_.gapCount, QStringLiteral("gap"), QStringLiteral("gaps")) +
        QStringLiteral(". Median ") + ChartText::rounded(cadence_.summary.median) +
        QLatin1Char(' ') +
        design::Format::noun(roundedInteger(cadence_.summary.median), QStringLiteral("minute"),
                             QStringLiteral("minutes")) +
        QLatin1Char('.');
    texts.format = [](double minutes) {
        return QString::fromStdString(DurationFormatter::short_(minutes * 60));
    };
    fill(cadence_.bins, cadence_.summary, cadence_.gapCount == 0, std::move(texts), nullptr);
}

}  // namespace lexmoor::app::charts
