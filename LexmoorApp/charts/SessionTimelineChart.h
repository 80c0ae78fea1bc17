#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "charts/BareChart.h"
#include "statistics/SessionTimeline.h"

namespace lexmoor::app::design {
class MetricTile;
}

namespace lexmoor::app::charts {

class SessionWordChart;
class SessionTrack;

// The anatomy of one session: four figures (active, focused and paused time, net words), a
// track on which its stretches lie end to end with thin markers at its events, its word count
// over the elapsed time (from two samples on) and a legend.
class SessionTimelineChart final : public QWidget {
    Q_OBJECT

  public:
    using Kind = SessionTimeline::Segment::Kind;

    explicit SessionTimelineChart(QWidget* parent = nullptr);
    void setData(SessionTimeline timeline);
    const SessionTimeline& timeline() const { return timeline_; }

    // The four figures' values, in order: active, focused, paused (the rest of the total,
    // never below 0) and net words ("+1,234", "-56", "+0", "—").
    static std::vector<QString> figures(const SessionTimeline& timeline);
    // A time's share of the track: 0 without a total, clamped to 0...1 (NaN as 0).
    static double fraction(double seconds, double total);
    static QColor kindColor(Kind kind, const QPalette& palette);

    // The track's shapes as last laid out, in the track's own coordinates.
    std::vector<QRectF> segmentRects() const;
    std::vector<QRectF> markerRects() const;
    QWidget* track() const;
    // The word chart, shown only with two samples or more.
    ChartView* wordChart() const;
    // The note at the legend's end, shown only with markers.
    QWidget* markerNote() const { return markerNote_; }

  private:
    SessionTimeline timeline_;
    std::vector<design::MetricTile*> tiles_;
    SessionTrack* track_;
    SessionWordChart* wordChart_;
    QWidget* markerNote_;
};

}  // namespace lexmoor::app::charts
