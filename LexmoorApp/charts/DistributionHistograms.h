#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "analytics/DailyOutputDistribution.h"
#include "analytics/SessionDurationDistribution.h"
#include "analytics/WritingCadence.h"
#include "charts/AnalyticsCard.h"
#include "charts/DistributionStatsRow.h"
#include "charts/KeyRow.h"
#include "charts/kit/ChartView.h"

namespace lexmoor::app::charts {

// What the three histograms share: bars of the engine's bins in their order (a bin of 0
// keeps its place on the axis) filled with ember's standard gradient, 190 points high, then
// an optional key and the distribution's stats row.
class HistogramCard : public AnalyticsCard {
    Q_OBJECT

  public:
    // Null while the card is empty.
    ChartView* chart() const { return chart_; }
    DistributionStatsRow* statsRow() const { return statsRow_; }
    KeyRow* keyRow() const { return keyRow_; }

  protected:
    explicit HistogramCard(QWidget* parent) : AnalyticsCard(parent) {}

    struct Texts {
        QString title;
        QString subtitle;
        QString emptyMessage;
        QString summary;
        bool withKey = false;
        std::function<QString(double)> format;
    };
    void fill(const std::vector<HistogramBin>& bins, const DistributionSummary& summary,
              bool isEmpty, Texts texts, QWidget* accessory);

  private:
    QPointer<ChartView> chart_;
    QPointer<DistributionStatsRow> statsRow_;
    QPointer<KeyRow> keyRow_;
};

// How long completed sessions last, in minutes, with a Median/Mean key.
class SessionDurationHistogramChart final : public HistogramCard {
    Q_OBJECT

  public:
    explicit SessionDurationHistogramChart(QWidget* parent = nullptr);
    void setDistribution(SessionDurationDistribution distribution);
    const SessionDurationDistribution& distribution() const { return distribution_; }

  private:
    SessionDurationDistribution distribution_;
};

// How many words a writing day yields; the screen's metric picker is its accessory.
class DailyOutputHistogramChart final : public HistogramCard {
    Q_OBJECT

  public:
    explicit DailyOutputHistogramChart(QWidget* parent = nullptr);
    void setDistribution(DailyOutputDistribution distribution, QWidget* accessory = nullptr);
    const DailyOutputDistribution& distribution() const { return distribution_; }

  private:
    DailyOutputDistribution distribution_;
};

// The gaps between one session's end and the next one's start.
class WritingCadenceHistogramChart final : public HistogramCard {
    Q_OBJECT

  public:
    explicit WritingCadenceHistogramChart(QWidget* parent = nullptr);
    void setCadence(WritingCadence cadence);
    const WritingCadence& cadence() const { return cadence_; }

  private:
    WritingCadence cadence_;
};

}  // namespace lexmoor::app::charts
