#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

#include "charts/kit/Axis.h"
#include "charts/kit/BandScale.h"
#include "charts/kit/ColorScale.h"
#include "charts/kit/Legend.h"
#include "charts/kit/LinearScale.h"
#include "charts/kit/Marks.h"
#include "charts/kit/Stacking.h"
#include "charts/kit/TimeScale.h"
#include "model/CalendarContext.h"

namespace lexmoor::app::charts {

// Everything one chart draws: its marks in drawing order, the annotations over them, the two
// axes, the colour scale of keyed marks (its legend is drawn under the plot) and the calendar
// that bins time positions.
struct ChartSpec {
    std::vector<Mark> marks;
    std::vector<Annotation> annotations;
    AxisSpec xAxis;
    AxisSpec yAxis;
    ColorScale colors;
    std::optional<CalendarContext> calendar;
    // The caption-2 face of axis labels, titles, annotations and the legend.
    QFont labelFont;
};

// Draws a ChartSpec. setData() and a resize lay everything out into drawing primitives;
// paintEvent() only draws them. No hover, tooltip or selection. Margins come from the measured
// labels, so nothing the axes show is clipped.
class ChartView : public QWidget {
    Q_OBJECT

  public:
    explicit ChartView(QWidget* parent = nullptr);

    void setData(ChartSpec spec);
    const ChartSpec& data() const { return spec_; }

    // The layout as last built, for the chart that owns the view and for tests.
    QRectF plotRect() const { return plot_; }
    // A position's pixel along the axis: a category's band centre, a time (its bin's centre
    // with a unit), a number. Absent for a position the axis does not hold.
    std::optional<double> xPosition(const PlotValue& value,
                                    std::optional<CalendarUnit> unit = std::nullopt) const;
    std::optional<double> yPosition(const PlotValue& value,
                                    std::optional<CalendarUnit> unit = std::nullopt) const;
    // The pixels a binned time position spans along x, before the gap between bars.
    std::optional<std::pair<double, double>> xBin(const PlotValue& value, CalendarUnit unit) const;
    const std::vector<AxisLabel>& xLabels() const { return xLabels_; }
    const std::vector<AxisLabel>& yLabels() const { return yLabels_; }
    const std::vector<Legend::Entry>& legend() const { return legend_; }
    // The annotations' texts where they are drawn.
    const std::vector<AxisLabel>& annotationLabels() const { return annotationLabels_; }
    // The category bands of a categorical axis, in order (empty for other axes).
    const std::vector<QString>& xCategories() const { return x_.band.domain(); }
    const std::vector<QString>& yCategories() const { return y_.band.domain(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct AxisScale {
        PlotValue::Kind kind = PlotValue::Kind::number;
        LinearScale linear;
        BandScale band;
        TimeScale time;
        std::optional<DateTicks> dateTicks;
    };
    struct Shape {
        QPainterPath path;
        QPen pen = QPen(Qt::NoPen);
        QBrush brush = QBrush(Qt::NoBrush);
        // A straight line as its segments, and square bars, drawn in one call each.
        std::vector<QLineF> lines;
        std::vector<QRectF> rects;
        // Points drawn as one prepared circle each (far cheaper than a path per point).
        std::vector<QPointF> dots;
        double dotRadius = 0;
        QColor dotColor;
    };
    struct Text {
        QRectF rect;
        QString text;
        QColor color;
        int flags = 0;
    };

    void rebuild();
    void buildScales();
    std::optional<double> position(const AxisScale& scale, const PlotValue& value,
                                   std::optional<CalendarUnit> unit) const;
    std::optional<std::pair<double, double>> span(const AxisScale& scale, const PlotValue& value,
                                                  std::optional<CalendarUnit> unit,
                                                  const QString& group) const;
    std::vector<AxisLabel> measuredLabels(const AxisScale& scale, const AxisSpec& axis,
                                          bool horizontal) const;
    QBrush fill(const MarkColor& color, const QRectF& bounds) const;
    QColor colorOf(const MarkColor& color) const;
    void addMarks();
    // Neighbouring points of one colour, bars of one flat fill and grid lines of one pen become
    // one shape, drawn in one call.
    void mergeShapes();
    std::optional<DateInterval> bin(CalendarUnit unit, Date date) const;
    const QImage& dotImage(const QColor& color, double radius) const;
    void addAnnotations();

    ChartSpec spec_;
    AxisScale x_;
    AxisScale y_;
    std::vector<QString> groups_;
    // The stacked span of each bar, by mark index.
    std::vector<StackSpan> barSpans_;
    QSize builtSize_;
    QRectF plot_;
    std::vector<AxisLabel> xLabels_;
    std::vector<AxisLabel> yLabels_;
    std::vector<AxisLabel> annotationLabels_;
    std::vector<Legend::Entry> legend_;
    std::vector<Shape> shapes_;
    std::vector<Text> texts_;
    // Calendar bins asked for while laying out, by unit and moment: each mark asks several
    // times, and the calendar's answer is comparatively dear.
    mutable std::map<std::pair<int, double>, std::optional<DateInterval>> bins_;
    mutable std::map<std::pair<QRgb, double>, QImage> dotImages_;
};

}  // namespace lexmoor::app::charts
