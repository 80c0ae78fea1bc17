#include "charts/SessionTimelineChart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "charts/BareChart.h"
#include "design/Format.h"
#include "design/Painting.h"
#include "design/SmallViews.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

constexpr double kTrackHeight = 30;

QString shortDuration(double seconds) {
    return QString::fromStdString(DurationFormatter::short_(seconds));
}

// A legend key: a 14 × 8 swatch of the kind's colour, 5 points before its caption-2 title.
class KindSwatch final : public QWidget {
  public:
    KindSwatch(SessionTimeline::Segment::Kind kind, QWidget* parent)
        : QWidget(parent), kind_(kind) {
        setFixedSize(14, 8);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(design::continuousRoundedRect(QRectF(rect()), 2),
                         SessionTimelineChart::kindColor(kind_, palette()));
    }

  private:
    SessionTimeline::Segment::Kind kind_;
};

}  // namespace

// The segments end to end on a faint rounded track, 30 points high, with a thin deep-ember
// line at each marker; laid out on every new timeline and width.
class SessionTrack final : public QWidget {
  public:
    explicit SessionTrack(QWidget* parent) : QWidget(parent) {
        setFixedHeight(static_cast<int>(kTrackHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setTimeline(const SessionTimeline* timeline) {
        timeline_ = timeline;
        layoutShapes();
        update();
    }

    std::vector<std::pair<QRectF, SessionTimeline::Segment::Kind>> segments;
    std::vector<QRectF> markers;

  protected:
    void resizeEvent(QResizeEvent*) override { layoutShapes(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(design::continuousRoundedRect(QRectF(0, 0, width(), kTrackHeight), 6),
                         Theme::primary(palette(), 0.06));
        for (const auto& [rect, kind] : segments) {
            painter.fillPath(design::continuousRoundedRect(rect, 3),
                             SessionTimelineChart::kindColor(kind, palette()));
        }
        QColor marker = Theme::emberDeep();
        marker.setAlphaF(0.75f);
        for (const QRectF& rect : markers) {
            painter.fillRect(rect, marker);
        }
    }

  private:
    void layoutShapes() {
        segments.clear();
        markers.clear();
        if (!timeline_) {
            return;
        }
        const double w = width();
        const double total = timeline_->totalDuration;
        for (const SessionTimeline::Segment& segment : timeline_->segments) {
            // Start and width clamp separately; a stretch never shrinks below one point.
            const double x = w * SessionTimelineChart::fraction(segment.startOffset, total);
            const double width =
                std::max(w * SessionTimelineChart::fraction(segment.duration, total), 1.0);
            segments.push_back({QRectF(x, 3, width, 24), segment.kind});
        }
        for (const SessionTimeline::Marker& marker : timeline_->markers) {
            markers.push_back(QRectF(w * SessionTimelineChart::fraction(marker.offset, total), 0, 1,
                                     kTrackHeight));
        }
    }

    const SessionTimeline* timeline_ = nullptr;
};

// The word count over elapsed seconds: a faint accent area under an accent line through the
// samples (monotone, so it never overshoots a sample), over a dashed "Start" rule at the
// starting count; the x labels are short durations.
class SessionWordChart final : public BareChart {
  public:
    explicit SessionWordChart(QWidget* parent) : BareChart(parent) {
        setHeight(120);
        relayout();
    }

    void setTimeline(const SessionTimeline* timeline) {
        timeline_ = timeline;
        relayout();
    }

  protected:
    std::vector<QString> valueLabels() const override {
        return {QStringLiteral("Elapsed"), QStringLiteral("Words")};
    }

    ChartSpec spec() const override {
        ChartSpec spec;
        if (!timeline_) {
            return spec;
        }
        if (timeline_->startingWordCount) {
            QColor rule = Theme::primary(palette(), 0.5 * 0.4);
            spec.marks.push_back(
                RuleMark{std::nullopt,
                         std::nullopt,
                         PlotValue::number(static_cast<double>(*timeline_->startingWordCount)),
                         std::nullopt,
                         rule,
                         1,
                         {3, 3}});
        }
        QColor faint = Theme::accent();
        faint.setAlphaF(0.12f);
        AreaMark area;
        area.color = MarkColor::fixed(faint);
        area.interpolation = Interpolation::monotone;
        LineMark line;
        line.color = Theme::accent();
        line.interpolation = Interpolation::monotone;
        for (const SessionTimeline::Sample& sample : timeline_->samples) {
            const SeriesPoint at{PlotValue::number(sample.offset),
                                 PlotValue::number(static_cast<double>(sample.wordCount))};
            area.points.push_back(at);
            line.points.push_back(at);
        }
        spec.marks.push_back(std::move(area));
        spec.marks.push_back(std::move(line));
        spec.xAxis.format = &shortDuration;
        return spec;
    }

  private:
    const SessionTimeline* timeline_ = nullptr;
};

SessionTimelineChart::SessionTimelineChart(QWidget* parent) : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);

    auto* metrics = new QHBoxLayout;
    metrics->setSpacing(10);
    const std::pair<const char*, const char*> tiles[] = {{"Active", "bolt.fill"},
                                                         {"Focused", "eye.fill"},
                                                         {"Paused", "pause.fill"},
                                                         {"Net", "text.word.spacing"}};
    for (const auto& [title, symbol] : tiles) {
        auto* tile = new design::MetricTile(QString::fromLatin1(title), QString(),
                                            std::string(symbol), this);
        // The row shares what width it is given; a narrow one clips a title rather than
        // widening the track beyond the card.
        tile->setMinimumWidth(1);
        tiles_.push_back(tile);
        metrics->addWidget(tile);
    }
    stack->addLayout(metrics);

    track_ = new SessionTrack(this);
    stack->addWidget(track_);
    wordChart_ = new SessionWordChart(this);
    stack->addWidget(wordChart_);

    auto* legend = new QHBoxLayout;
    legend->setSpacing(16);
    const QFont caption2 = design::font(design::TextStyle::caption2);
    const std::pair<Kind, const char*> keys[] = {
        {Kind::active, "Active"}, {Kind::focused, "Focused"}, {Kind::paused, "Paused"}};
    for (const auto& [kind, title] : keys) {
        auto* key = new QHBoxLayout;
        key->setSpacing(5);
        key->addWidget(new KindSwatch(kind, this));
        key->addWidget(design::toneLabel(QString::fromLatin1(title), caption2,
                                         design::TextTone::secondary, this));
        legend->addLayout(key);
    }
    legend->addStretch(1);
    markerNote_ = new QWidget(this);
    auto* note = new QHBoxLayout(markerNote_);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(5);
    note->addWidget(new design::SymbolView(
        "line.3.horizontal.decrease", design::SymbolCatalogue::boxForFont(caption2.pixelSize()),
        std::nullopt, design::TextTone::secondary, markerNote_));
    QLabel* noteText =
        design::toneLabel(QStringLiteral("markers: pauses, document and app changes"), caption2,
                          design::TextTone::secondary, markerNote_);
    // The note is the track's key, tied to it: a screen reader opening a window says the loose
    // text it holds, and would read the note out after the sheet's own words.
    noteText->setBuddy(track_);
    note->addWidget(noteText);
    markerNote_->setMinimumWidth(1);
    legend->addWidget(markerNote_);
    stack->addLayout(legend);

    setData({});
}

void SessionTimelineChart::setData(SessionTimeline timeline) {
    timeline_ = std::move(timeline);
    const std::vector<QString> values = figures(timeline_);
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        tiles_[i]->value().setText(values[i]);
    }
    track_->setTimeline(&timeline_);
    wordChart_->setTimeline(&timeline_);
    wordChart_->setVisible(timeline_.samples.size() >= 2);
    markerNote_->setVisible(!timeline_.markers.empty());
}

std::vector<QString> SessionTimelineChart::figures(const SessionTimeline& timeline) {
    const double active = timeline.activeSeconds();
    const double focused = timeline.focusedSeconds();
    // Paused is whatever part of the total is neither active nor focused.
    const double paused = std::max(timeline.totalDuration - active - focused, 0.0);
    QString net = QStringLiteral("\u2014");
    if (timeline.netChange) {
        net = *timeline.netChange >= 0
                  ? QStringLiteral("+") + design::Format::int_(*timeline.netChange)
                  : design::Format::int_(*timeline.netChange);
    }
    return {shortDuration(active), shortDuration(focused), shortDuration(paused), net};
}

double SessionTimelineChart::fraction(double seconds, double total) {
    if (!(total > 0)) {
        return 0;
    }
    const double r = seconds / total;
    if (!(r >= 0)) {
        return 0;
    }
    return r < 1 ? r : 1;
}

QColor SessionTimelineChart::kindColor(Kind kind, const QPalette& palette) {
    switch (kind) {
        case Kind::active:
            return Theme::ember();
        case Kind::focused: {
            QColor gold = Theme::gold();
            gold.setAlphaF(0.65f);
            return gold;
        }
        case Kind::paused:
            break;
    }
    // The secondary colour (text at half) at a quarter.
    return Theme::primary(palette, 0.5 * 0.25);
}

std::vector<QRectF> SessionTimelineChart::segmentRects() const {
    std::vector<QRectF> rects;
    for (const auto& [rect, kind] : track_->segments) {
        rects.push_back(rect);
    }
    return rects;
}

std::vector<QRectF> SessionTimelineChart::markerRects() const {
    return track_->markers;
}

QWidget* SessionTimelineChart::track() const {
    return track_;
}

ChartView* SessionTimelineChart::wordChart() const {
    return wordChart_;
}

}  // namespace lexmoor::app::charts
