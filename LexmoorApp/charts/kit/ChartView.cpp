#include "charts/kit/ChartView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "charts/kit/LinePath.h"
#include "charts/kit/Stacking.h"
#include "design/Theme.h"
#include "model/NumberText.h"

namespace lexmoor::app::charts {
namespace {

// Between the plot and its labels, and the least room between two labels of one axis.
constexpr double kLabelGap = 4;
constexpr double kThinningGap = 4;
// Upright bars of a number or an unbinned time, which have no band.
constexpr double kLooseBarWidth = 6;

template <class Visit>
void forEachPosition(const Mark& mark, bool alongX, Visit&& visit) {
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, BarMark> || std::is_same_v<M, PointMark>) {
                visit(alongX ? m.x : m.y, alongX ? m.unit : std::nullopt);
            } else if constexpr (std::is_same_v<M, LineMark> || std::is_same_v<M, AreaMark>) {
                for (const SeriesPoint& point : m.points) {
                    visit(alongX ? point.x : point.y, alongX ? m.unit : std::nullopt);
                }
            } else if constexpr (std::is_same_v<M, RuleMark>) {
                for (const auto& value :
                     alongX ? std::array{m.x, m.xEnd} : std::array{m.y, m.yEnd}) {
                    if (value) {
                        visit(*value, std::optional<CalendarUnit>());
                    }
                }
            } else {
                visit(alongX ? m.x : m.y, std::optional<CalendarUnit>());
                visit(alongX ? m.xEnd : m.yEnd, std::optional<CalendarUnit>());
            }
        },
        mark);
}

// The key a bar stacks under: its position along the other axis (a time as its bin's start),
// and its side-by-side group.
QString stackKey(const PlotValue& value, std::optional<double> binStart, const QString& group) {
    QString key;
    switch (value.kind) {
        case PlotValue::Kind::category:
            key = QStringLiteral("c:") + value.name;
            break;
        case PlotValue::Kind::number:
            key = QStringLiteral("n:") + QString::fromStdString(text::fromDouble(value.value));
            break;
        case PlotValue::Kind::time:
            key = QStringLiteral("t:") +
                  QString::fromStdString(text::fromDouble(binStart.value_or(value.value)));
            break;
    }
    return key + QChar(0x1f) + group;
}

}  // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

std::optional<DateInterval> ChartView::bin(CalendarUnit unit, Date date) const {
    if (!spec_.calendar) {
        return std::nullopt;
    }
    const auto key = std::pair(static_cast<int>(unit), date.secondsSince1970());
    const auto found = bins_.find(key);
    if (found != bins_.end()) {
        return found->second;
    }
    return bins_.emplace(key, TimeScale::bin(*spec_.calendar, unit, date)).first->second;
}

void ChartView::setData(ChartSpec spec) {
    spec_ = std::move(spec);
    bins_.clear();
    rebuild();
    update();
}

void ChartView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuild();
}

void ChartView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        rebuild();
        update();
    }
}

void ChartView::buildScales() {
    x_ = AxisScale{};
    y_ = AxisScale{};
    groups_.clear();

    for (bool alongX : {true, false}) {
        AxisScale& axis = alongX ? x_ : y_;
        bool found = false;
        for (const Mark& mark : spec_.marks) {
            forEachPosition(mark, alongX, [&](const PlotValue& value, auto) {
                if (!found) {
                    axis.kind = value.kind;
                    found = true;
                }
            });
        }
        for (const Annotation& annotation : spec_.annotations) {
            if (!found && (alongX ? annotation.x.has_value() : true)) {
                axis.kind = alongX ? annotation.x->kind : annotation.y.kind;
                found = true;
            }
        }
    }

    // Bars stack in their bin, in mark order; the stacked ends are what the value axis holds.
    std::vector<StackInput> inputs;
    std::vector<std::size_t> barIndices;
    for (std::size_t i = 0; i < spec_.marks.size(); ++i) {
        if (const auto* bar = std::get_if<BarMark>(&spec_.marks[i])) {
            const bool lying = bar->y.kind == PlotValue::Kind::category;
            const PlotValue& along = lying ? bar->y : bar->x;
            std::optional<double> binStart;
            if (!lying && bar->unit && along.kind == PlotValue::Kind::time) {
                if (const auto interval = bin(*bar->unit, along.date())) {
                    binStart = interval->start.secondsSince1970();
                }
            }
            inputs.push_back(
                {stackKey(along, binStart, bar->group), lying ? bar->x.value : bar->y.value});
            barIndices.push_back(i);
            if (!bar->group.isEmpty() &&
                std::find(groups_.begin(), groups_.end(), bar->group) == groups_.end()) {
                groups_.push_back(bar->group);
            }
        }
    }
    const std::vector<StackSpan> spans = stack(inputs);
    barSpans_.assign(spec_.marks.size(), StackSpan{});
    for (std::size_t k = 0; k < barIndices.size(); ++k) {
        barSpans_[barIndices[k]] = spans[k];
    }

    for (bool alongX : {true, false}) {
        AxisScale& axis = alongX ? x_ : y_;
        std::vector<double> numbers;
        std::optional<Date> earliest;
        std::optional<Date> latest;
        auto include = [&](Date date) {
            if (!std::isfinite(date.secondsSince1970())) {
                return;
            }
            earliest = earliest ? std::min(*earliest, date) : date;
            latest = latest ? std::max(*latest, date) : date;
        };
        auto add = [&](const PlotValue& value, std::optional<CalendarUnit> unit) {
            if (value.kind != axis.kind) {
                return;
            }
            switch (value.kind) {
                case PlotValue::Kind::category:
                    axis.band.add(value.name);
                    break;
                case PlotValue::Kind::number:
                    numbers.push_back(value.value);
                    break;
                case PlotValue::Kind::time:
                    if (unit && spec_.calendar) {
                        if (const auto interval = bin(*unit, value.date())) {
                            include(interval->start);
                            include(interval->end);
                            break;
                        }
                    }
                    include(value.date());
                    break;
            }
        };
        for (std::size_t i = 0; i < spec_.marks.size(); ++i) {
            const auto* bar = std::get_if<BarMark>(&spec_.marks[i]);
            const bool stackedHere = bar && (bar->y.kind == PlotValue::Kind::category) == alongX;
            if (stackedHere) {
                numbers.push_back(barSpans_[i].lower);
                numbers.push_back(barSpans_[i].upper);
                continue;
            }
            forEachPosition(spec_.marks[i], alongX, add);
        }
        const AxisSpec& spec = alongX ? spec_.xAxis : spec_.yAxis;
        if (axis.kind == PlotValue::Kind::number && spec.domain) {
            NiceTicks fixed;
            fixed.lower = spec.domain->first;
            fixed.upper = spec.domain->second;
            fixed.values = spec.tickValues.value_or(std::vector<double>{});
            axis.linear = LinearScale(std::move(fixed));
        } else if (axis.kind == PlotValue::Kind::number) {
            axis.linear = LinearScale::including(numbers);
            if (spec.tickValues) {
                NiceTicks ticks = axis.linear.ticks();
                ticks.values = *spec.tickValues;
                axis.linear = LinearScale(std::move(ticks));
            }
        } else if (axis.kind == PlotValue::Kind::time) {
            if (spec.timeSpan) {
                include(spec.timeSpan->first);
                include(spec.timeSpan->second);
            }
            axis.time = TimeScale(earliest.value_or(Date(0)), latest.value_or(Date(0)));
            if (spec_.calendar) {
                axis.dateTicks = dateTicks(*spec_.calendar, axis.time.lower(), axis.time.upper());
            }
        }
    }
}

std::optional<double> ChartView::position(const AxisScale& scale, const PlotValue& value,
                                          std::optional<CalendarUnit> unit) const {
    if (value.kind != scale.kind) {
        return std::nullopt;
    }
    switch (value.kind) {
        case PlotValue::Kind::category:
            return scale.band.center(value.name);
        case PlotValue::Kind::number:
            if (!std::isfinite(value.value)) {
                return std::nullopt;
            }
            return scale.linear.map(value.value);
        case PlotValue::Kind::time:
            if (!std::isfinite(value.value)) {
                return std::nullopt;
            }
            if (unit && spec_.calendar) {
                if (const auto interval = bin(*unit, value.date())) {
                    return (scale.time.map(interval->start) + scale.time.map(interval->end)) / 2;
                }
            }
            return scale.time.map(value.date());
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>> ChartView::span(const AxisScale& scale,
                                                         const PlotValue& value,
                                                         std::optional<CalendarUnit> unit,
                                                         const QString& group) const {
    if (value.kind != scale.kind) {
        return std::nullopt;
    }
    if (value.kind == PlotValue::Kind::category) {
        const auto found = std::find(groups_.begin(), groups_.end(), group);
        if (groups_.size() > 1 && found != groups_.end()) {
            const auto sub =
                scale.band.subBand(value.name, static_cast<int>(found - groups_.begin()),
                                   static_cast<int>(groups_.size()));
            if (!sub) {
                return std::nullopt;
            }
            return std::pair(sub->start, sub->start + sub->width);
        }
        const auto start = scale.band.bandStart(value.name);
        if (!start) {
            return std::nullopt;
        }
        return std::pair(*start, *start + scale.band.bandwidth());
    }
    if (value.kind == PlotValue::Kind::time && unit && spec_.calendar) {
        const auto interval = bin(*unit, value.date());
        if (!interval) {
            return std::nullopt;
        }
        double start = scale.time.map(interval->start);
        double end = scale.time.map(interval->end);
        if (start > end) {
            std::swap(start, end);
        }
        // Neighbouring bars keep a hairline between them while they are wide enough to.
        if (end - start >= 4) {
            start += 0.5;
            end -= 0.5;
        }
        return std::pair(start, end);
    }
    const auto centre = position(scale, value, unit);
    if (!centre) {
        return std::nullopt;
    }
    return std::pair(*centre - kLooseBarWidth / 2, *centre + kLooseBarWidth / 2);
}

std::optional<double> ChartView::xPosition(const PlotValue& value,
                                           std::optional<CalendarUnit> unit) const {
    return position(x_, value, unit);
}

std::optional<double> ChartView::yPosition(const PlotValue& value,
                                           std::optional<CalendarUnit> unit) const {
    return position(y_, value, unit);
}

std::optional<std::pair<double, double>> ChartView::xBin(const PlotValue& value,
                                                         CalendarUnit unit) const {
    if (value.kind != PlotValue::Kind::time || !spec_.calendar) {
        return std::nullopt;
    }
    const auto interval = bin(unit, value.date());
    if (!interval) {
        return std::nullopt;
    }
    return std::pair(x_.time.map(interval->start), x_.time.map(interval->end));
}

// The axis' labels with their sizes, at the positions the current ranges give.
std::vector<AxisLabel> ChartView::measuredLabels(const AxisScale& scale, const AxisSpec& axis,
                                                 bool horizontal) const {
    std::vector<AxisLabel> labels;
    if (axis.hidden || !axis.labels) {
        return labels;
    }
    const QFontMetricsF metrics(spec_.labelFont);
    const double height = metrics.height();
    auto place = [&](const QString& text, double at) {
        const double width = metrics.horizontalAdvance(text);
        const QRectF rect = horizontal
                                ? QRectF(at - width / 2, plot_.bottom() + kLabelGap, width, height)
                                : QRectF(plot_.right() + kLabelGap, at - height / 2, width, height);
        labels.push_back({text, rect});
    };
    switch (scale.kind) {
        case PlotValue::Kind::category:
            for (const QString& name : scale.band.domain()) {
                place(name, *scale.band.center(name));
            }
            break;
        case PlotValue::Kind::number:
            for (const double value : scale.linear.ticks().values) {
                place(axis.format ? axis.format(value)
                                  : numberTickLabel(value, scale.linear.ticks().decimals),
                      scale.linear.map(value));
            }
            break;
        case PlotValue::Kind::time:
            if (scale.dateTicks && spec_.calendar) {
                for (const Date date : scale.dateTicks->values) {
                    place(dateTickLabel(*spec_.calendar, date, scale.dateTicks->unit),
                          scale.time.map(date));
                }
            }
            break;
    }
    // Labels keep their order along the axis; y ranges run upwards, so thin from the bottom.
    std::vector<LabelExtent> extents;
    for (const AxisLabel& label : labels) {
        extents.push_back(horizontal ? LabelExtent{label.rect.left(), label.rect.right()}
                                     : LabelExtent{std::min(label.rect.top(), label.rect.bottom()),
                                                   label.rect.bottom()});
    }
    const bool reversed = !horizontal && extents.size() > 1 && extents[0].start > extents[1].start;
    if (reversed) {
        std::reverse(extents.begin(), extents.end());
        std::reverse(labels.begin(), labels.end());
    }
    std::vector<AxisLabel> kept;
    for (const std::size_t index : thinnedLabels(extents, kThinningGap)) {
        kept.push_back(labels[index]);
    }
    return kept;
}

QColor ChartView::colorOf(const MarkColor& color) const {
    return color.key.isEmpty() ? color.color : spec_.colors.color(color.key);
}

QBrush ChartView::fill(const MarkColor& color, const QRectF& bounds) const {
    const QColor base = colorOf(color);
    if (!color.gradient) {
        return QBrush(base);
    }
    // The gradient spans whatever shape it fills (object-bounding mode).
    Q_UNUSED(bounds);
    return QBrush(design::Theme::standardGradient(base));
}

void ChartView::rebuild() {
    shapes_.clear();
    texts_.clear();
    annotationLabels_.clear();
    xLabels_.clear();
    yLabels_.clear();
    legend_.clear();
    builtSize_ = size();
    buildScales();

    const QFontMetricsF metrics(spec_.labelFont);
    const double lineHeight = metrics.height();
    const QColor text = palette().color(QPalette::WindowText);
    QColor secondary = text;
    secondary.setAlphaF(0.5f);
    QColor grid = text;
    grid.setAlphaF(0.12f);

    legend_ = spec_.colors.isEmpty() ? std::vector<Legend::Entry>{}
                                     : Legend::layout(spec_.colors, spec_.labelFont, width());
    const double legendHeight = Legend::height(legend_);

    const bool xLabelsShown = !spec_.xAxis.hidden && spec_.xAxis.labels;
    const bool yLabelsShown = !spec_.yAxis.hidden && spec_.yAxis.labels;
    const bool yTitled = !spec_.yAxis.hidden && !spec_.yAxis.title.isEmpty();
    const bool xTitled = !spec_.xAxis.hidden && !spec_.xAxis.title.isEmpty();

    double top = yLabelsShown && y_.kind != PlotValue::Kind::category ? lineHeight / 2 : 0;
    if (yTitled) {
        top += lineHeight + kLabelGap;
    }
    double bottom = (xLabelsShown ? kLabelGap + lineHeight : 0) + (xTitled ? lineHeight + 2 : 0) +
                    (legendHeight > 0 ? legendHeight + 8 : 0);
    double left = 0;
    double right = 0;

    // Points at the ends of a continuous x axis stay whole: the axis keeps their radius clear
    // of the plot's edges.
    double pointInset = 0;
    for (const Mark& mark : spec_.marks) {
        if (const auto* point = std::get_if<PointMark>(&mark)) {
            pointInset = std::max(pointInset,
                                  std::sqrt(std::max(0.0, point->symbolSize) / std::numbers::pi));
        }
    }
    auto setRanges = [&] {
        plot_ = QRectF(left, top, std::max(1.0, width() - left - right),
                       std::max(1.0, height() - top - bottom));
        const double inset = pointInset > 0 ? std::min(pointInset + 1, plot_.width() / 4) : 0;
        x_.linear.setRange(plot_.left() + inset, plot_.right() - inset);
        x_.band.setRange(plot_.left(), plot_.right());
        x_.band.setMinimumCount(spec_.xAxis.minimumBands);
        x_.time.setRange(plot_.left() + inset, plot_.right() - inset);
        y_.linear.setRange(plot_.bottom(), plot_.top());
        y_.band.setRange(plot_.top(), plot_.bottom());
        y_.band.setMinimumCount(spec_.yAxis.minimumBands);
        y_.time.setRange(plot_.bottom(), plot_.top());
    };
    setRanges();
    double widest = 0;
    for (const AxisLabel& label : measuredLabels(y_, spec_.yAxis, false)) {
        widest = std::max(widest, label.rect.width());
    }
    right = yLabelsShown ? widest + kLabelGap : 0;
    // Labels centred on their positions may pass the ends; the plot narrows until none does.
    // Narrowing moves them less each time, so a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        setRanges();
        double overLeft = 0;
        double overRight = 0;
        for (const AxisLabel& label : measuredLabels(x_, spec_.xAxis, true)) {
            overLeft = std::max(overLeft, -label.rect.left());
            overRight = std::max(overRight, label.rect.right() - width());
        }
        if (overLeft < 0.01 && overRight < 0.01) {
            break;
        }
        left += overLeft + (round == 3 ? 0 : 0.5);
        right += overRight + (round == 3 ? 0 : 0.5);
    }
    setRanges();
    xLabels_ = measuredLabels(x_, spec_.xAxis, true);
    yLabels_ = measuredLabels(y_, spec_.yAxis, false);

    auto line = [&](QPointF from, QPointF to, const QColor& color) {
        Shape shape;
        shape.path.moveTo(from);
        shape.path.lineTo(to);
        shape.pen = QPen(color, 1);
        shape.pen.setCapStyle(Qt::FlatCap);
        shapes_.push_back(shape);
    };
    // Grid lines sit on whole pixels plus a half, so a one-pixel line stays sharp.
    auto crisp = [](double at) { return std::floor(at) + 0.5; };
    if (!spec_.yAxis.hidden && spec_.yAxis.grid) {
        if (y_.kind == PlotValue::Kind::number) {
            for (const double value : y_.linear.ticks().values) {
                const double at = crisp(y_.linear.map(value));
                line({plot_.left(), at}, {plot_.right(), at}, grid);
            }
        } else if (y_.kind == PlotValue::Kind::category) {
            for (const QString& name : y_.band.domain()) {
                const double at = crisp(*y_.band.center(name));
                line({plot_.left(), at}, {plot_.right(), at}, grid);
            }
        }
    }
    if (!spec_.xAxis.hidden && (spec_.xAxis.grid || spec_.xAxis.tickMarks)) {
        std::vector<double> at;
        if (x_.kind == PlotValue::Kind::number) {
            for (const double value : x_.linear.ticks().values) {
                at.push_back(x_.linear.map(value));
            }
        } else if (x_.kind == PlotValue::Kind::time && x_.dateTicks) {
            for (const Date date : x_.dateTicks->values) {
                at.push_back(x_.time.map(date));
            }
        } else if (x_.kind == PlotValue::Kind::category) {
            for (const QString& name : x_.band.domain()) {
                at.push_back(*x_.band.center(name));
            }
        }
        for (const double position : at) {
            const double x = crisp(position);
            if (spec_.xAxis.grid) {
                line({x, plot_.top()}, {x, plot_.bottom()}, grid);
            }
            if (spec_.xAxis.tickMarks) {
                line({x, plot_.bottom()}, {x, plot_.bottom() + 3}, secondary);
            }
        }
    }

    addMarks();
    mergeShapes();
    addAnnotations();

    for (const AxisLabel& label : xLabels_) {
        texts_.push_back({label.rect, label.text, secondary, Qt::AlignCenter});
    }
    for (const AxisLabel& label : yLabels_) {
        texts_.push_back({label.rect, label.text, secondary, Qt::AlignLeft | Qt::AlignVCenter});
    }
    if (yTitled) {
        const double titleWidth = metrics.horizontalAdvance(spec_.yAxis.title);
        texts_.push_back({QRectF(width() - titleWidth, 0, titleWidth, lineHeight),
                          spec_.yAxis.title, secondary, Qt::AlignRight | Qt::AlignVCenter});
    }
    if (xTitled) {
        const double titleWidth = metrics.horizontalAdvance(spec_.xAxis.title);
        const double titleTop = plot_.bottom() + (xLabelsShown ? kLabelGap + lineHeight : 0) + 2;
        texts_.push_back(
            {QRectF(plot_.center().x() - titleWidth / 2, titleTop, titleWidth, lineHeight),
             spec_.xAxis.title, secondary, Qt::AlignCenter});
    }
    const double legendTop = height() - legendHeight;
    for (Legend::Entry& entry : legend_) {
        entry.swatch.translate(0, legendTop);
        entry.text.translate(0, legendTop);
        Shape swatch;
        swatch.path.addEllipse(entry.swatch);
        swatch.brush = QBrush(entry.color);
        shapes_.push_back(swatch);
        texts_.push_back({entry.text, entry.label, secondary, Qt::AlignLeft | Qt::AlignVCenter});
    }
}

void ChartView::addMarks() {
    for (std::size_t i = 0; i < spec_.marks.size(); ++i) {
        std::visit(
            [&](const auto& mark) {
                using M = std::decay_t<decltype(mark)>;
                Shape shape;
                if constexpr (std::is_same_v<M, BarMark>) {
                    const bool lying = mark.y.kind == PlotValue::Kind::category;
                    const StackSpan stacked = barSpans_[i];
                    QRectF rect;
                    if (lying) {
                        const auto band = span(y_, mark.y, std::nullopt, mark.group);
                        if (!band || x_.kind != PlotValue::Kind::number) {
                            return;
                        }
                        const double from = x_.linear.map(stacked.lower);
                        const double to = x_.linear.map(stacked.upper);
                        rect = QRectF(QPointF(std::min(from, to), band->first),
                                      QPointF(std::max(from, to), band->second));
                    } else {
                        const auto band = span(x_, mark.x, mark.unit, mark.group);
                        if (!band || y_.kind != PlotValue::Kind::number) {
                            return;
                        }
                        const double from = y_.linear.map(stacked.lower);
                        const double to = y_.linear.map(stacked.upper);
                        rect = QRectF(QPointF(band->first, std::min(from, to)),
                                      QPointF(band->second, std::max(from, to)));
                    }
                    // A bar of no length draws nothing; its band stays on the axis.
                    if (!(rect.width() > 0) || !(rect.height() > 0)) {
                        return;
                    }
                    const double radius =
                        std::min({mark.cornerRadius, rect.width() / 2, rect.height() / 2});
                    // A bar list is filled in one flat colour; a gradient needs the path.
                    if (radius > 0 || mark.color.gradient) {
                        shape.path.addRoundedRect(rect, radius, radius);
                    } else {
                        shape.rects.push_back(rect);
                    }
                    shape.brush = fill(mark.color, rect);
                } else if constexpr (std::is_same_v<M, LineMark> || std::is_same_v<M, AreaMark>) {
                    std::vector<QPointF> points;
                    for (const SeriesPoint& point : mark.points) {
                        const auto px = position(x_, point.x, mark.unit);
                        const auto py = position(y_, point.y, std::nullopt);
                        if (px && py) {
                            points.emplace_back(*px, *py);
                        }
                    }
                    if (points.empty()) {
                        return;
                    }
                    double baseline =
                        y_.kind == PlotValue::Kind::number ? y_.linear.map(0) : plot_.bottom();
                    baseline = std::clamp(baseline, plot_.top(), plot_.bottom());
                    const std::vector<QPointF> drawn = std::is_same_v<M, AreaMark>
                                                           ? envelopeToColumns(points, baseline)
                                                           : decimatedToColumns(points);
                    // A decimated line is as dense as the pixels: straight segments show it.
                    const Interpolation interpolation =
                        drawn.size() < points.size() ? Interpolation::linear : mark.interpolation;
                    if constexpr (std::is_same_v<M, LineMark>) {
                        // A straight solid line draws as its segments: Qt strokes a long
                        // path as one outline, which costs far more than the segments.
                        if (interpolation == Interpolation::linear && mark.dashes.empty()) {
                            for (std::size_t k = 1; k < drawn.size(); ++k) {
                                shape.lines.emplace_back(drawn[k - 1], drawn[k]);
                            }
                            if (shape.lines.empty()) {
                                return;
                            }
                        } else {
                            shape.path = linePath(drawn, interpolation);
                        }
                        shape.pen = QPen(mark.color, mark.width);
                        shape.pen.setCapStyle(Qt::FlatCap);
                        shape.pen.setJoinStyle(Qt::MiterJoin);
                        shape.pen.setMiterLimit(10);
                        if (!mark.dashes.empty() && mark.width > 0) {
                            QList<qreal> pattern;
                            for (const double length : mark.dashes) {
                                pattern << length / mark.width;
                            }
                            shape.pen.setDashPattern(pattern);
                        }
                    } else if (drawn.size() < points.size() && !mark.color.gradient) {
                        // Denser than the pixels, a flat area is as drawn filled column by
                        // column from its baseline to the column's farthest point: a bar list
                        // fills far faster than an outline that runs up and down a thousand
                        // times.
                        for (const QPointF& point : drawn) {
                            const double left = std::floor(point.x());
                            shape.rects.emplace_back(
                                QPointF(left, std::min(point.y(), baseline)),
                                QPointF(left + 1, std::max(point.y(), baseline)));
                        }
                        shape.brush = fill(mark.color, QRectF());
                    } else {
                        shape.path = areaPath(drawn, interpolation, baseline);
                        shape.brush = fill(mark.color, shape.path.boundingRect());
                    }
                } else if constexpr (std::is_same_v<M, PointMark>) {
                    const auto px = position(x_, mark.x, mark.unit);
                    const auto py = position(y_, mark.y, std::nullopt);
                    if (!px || !py) {
                        return;
                    }
                    // The symbol size is an area; the circle's diameter follows from it.
                    const double radius =
                        std::sqrt(std::max(0.0, mark.symbolSize) / std::numbers::pi);
                    if (!mark.color.gradient) {
                        shape.dots.emplace_back(*px, *py);
                        shape.dotRadius = radius;
                        shape.dotColor = colorOf(mark.color);
                    } else {
                        shape.path.addEllipse(QPointF(*px, *py), radius, radius);
                        shape.brush = fill(mark.color, shape.path.boundingRect());
                    }
                } else if constexpr (std::is_same_v<M, RuleMark>) {
                    QPointF from;
                    QPointF to;
                    if (mark.y && mark.x && mark.xEnd) {
                        const auto y = position(y_, *mark.y, std::nullopt);
                        const auto a = position(x_, *mark.x, std::nullopt);
                        const auto b = position(x_, *mark.xEnd, std::nullopt);
                        if (!y || !a || !b) {
                            return;
                        }
                        from = {*a, *y};
                        to = {*b, *y};
                    } else if (mark.x && mark.y && mark.yEnd) {
                        const auto x = position(x_, *mark.x, std::nullopt);
                        const auto a = position(y_, *mark.y, std::nullopt);
                        const auto b = position(y_, *mark.yEnd, std::nullopt);
                        if (!x || !a || !b) {
                            return;
                        }
                        from = {*x, *a};
                        to = {*x, *b};
                    } else if (mark.y) {
                        const auto y = position(y_, *mark.y, std::nullopt);
                        if (!y) {
                            return;
                        }
                        from = {plot_.left(), *y};
                        to = {plot_.right(), *y};
                    } else if (mark.x) {
                        const auto x = position(x_, *mark.x, std::nullopt);
                        if (!x) {
                            return;
                        }
                        from = {*x, plot_.top()};
                        to = {*x, plot_.bottom()};
                    } else {
                        return;
                    }
                    shape.path.moveTo(from);
                    shape.path.lineTo(to);
                    shape.pen = QPen(mark.color, mark.width);
                    shape.pen.setCapStyle(Qt::FlatCap);
                    shape.pen.setJoinStyle(Qt::MiterJoin);
                    shape.pen.setMiterLimit(10);
                    if (!mark.dashes.empty() && mark.width > 0) {
                        // Qt counts dash lengths in pen widths.
                        QList<qreal> pattern;
                        for (const double length : mark.dashes) {
                            pattern << length / mark.width;
                        }
                        shape.pen.setDashPattern(pattern);
                    }
                } else {
                    // A category end reaches the outer edge of its band, so a rectangle from a
                    // category to itself fills that band.
                    auto edge = [&](const AxisScale& scale, const PlotValue& value,
                                    bool end) -> std::optional<double> {
                        if (value.kind == PlotValue::Kind::category && scale.kind == value.kind) {
                            const auto start = scale.band.bandStart(value.name);
                            if (!start) {
                                return std::nullopt;
                            }
                            return end ? *start + scale.band.bandwidth() : *start;
                        }
                        return position(scale, value, std::nullopt);
                    };
                    const auto x0 = edge(x_, mark.x, false);
                    const auto x1 = edge(x_, mark.xEnd, true);
                    const auto y0 = edge(y_, mark.y, false);
                    const auto y1 = edge(y_, mark.yEnd, true);
                    if (!x0 || !x1 || !y0 || !y1) {
                        return;
                    }
                    const QRectF rect = QRectF(QPointF(*x0, *y0), QPointF(*x1, *y1)).normalized();
                    shape.path.addRect(rect);
                    shape.brush = fill(mark.color, rect);
                }
                shapes_.push_back(std::move(shape));
            },
            spec_.marks[i]);
    }
}

void ChartView::addAnnotations() {
    const QFontMetricsF metrics(spec_.labelFont);
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.5f);
    for (const Annotation& annotation : spec_.annotations) {
        const auto y = position(y_, annotation.y, std::nullopt);
        double from = plot_.left();
        double to = plot_.right();
        if (annotation.x) {
            const auto x = position(x_, *annotation.x, annotation.unit);
            if (!x) {
                continue;
            }
            from = *x - annotation.markRadius;
            to = *x + annotation.markRadius;
        }
        if (!y) {
            continue;
        }
        const double width = metrics.horizontalAdvance(annotation.text);
        const double height = metrics.height();
        const double reach = annotation.markRadius + annotation.spacing;
        double left = 0;
        double top = 0;
        using Position = Annotation::Position;
        using Alignment = Annotation::Alignment;
        if (annotation.position == Position::top || annotation.position == Position::bottom) {
            top = annotation.position == Position::top ? *y - reach - height : *y + reach;
            switch (annotation.alignment) {
                case Alignment::leading:
                    left = from;
                    break;
                case Alignment::center:
                    left = (from + to) / 2 - width / 2;
                    break;
                case Alignment::trailing:
                    left = to - width;
                    break;
            }
        } else {
            left = annotation.position == Position::leading ? from - annotation.spacing - width
                                                            : to + annotation.spacing;
            switch (annotation.alignment) {
                case Alignment::leading:
                    top = *y - annotation.markRadius;
                    break;
                case Alignment::center:
                    top = *y - height / 2;
                    break;
                case Alignment::trailing:
                    top = *y + annotation.markRadius - height;
                    break;
            }
        }
        texts_.push_back(
            {QRectF(left, top, width, height), annotation.text, secondary, Qt::AlignCenter});
        annotationLabels_.push_back({annotation.text, QRectF(left, top, width, height)});
    }
}

void ChartView::mergeShapes() {
    std::vector<Shape> merged;
    for (Shape& shape : shapes_) {
        if (!merged.empty()) {
            Shape& last = merged.back();
            const bool bothPaths = shape.dots.empty() && last.dots.empty() && shape.rects.empty() &&
                                   last.rects.empty() && shape.lines.empty() && last.lines.empty();
            if (!shape.dots.empty() && !last.dots.empty() && last.dotColor == shape.dotColor &&
                last.dotRadius == shape.dotRadius) {
                last.dots.insert(last.dots.end(), shape.dots.begin(), shape.dots.end());
                continue;
            }
            if (!shape.rects.empty() && !last.rects.empty() && shape.brush == last.brush &&
                shape.brush.style() == Qt::SolidPattern) {
                last.rects.insert(last.rects.end(), shape.rects.begin(), shape.rects.end());
                continue;
            }
            // Open strokes of one pen (grid lines) become one path.
            if (bothPaths && shape.brush.style() == Qt::NoBrush &&
                last.brush.style() == Qt::NoBrush && shape.pen == last.pen &&
                shape.pen.style() == Qt::SolidLine) {
                last.path.addPath(shape.path);
                continue;
            }
        }
        merged.push_back(std::move(shape));
    }
    shapes_ = std::move(merged);
}

const QImage& ChartView::dotImage(const QColor& color, double radius) const {
    const auto key = std::pair(color.rgba(), radius);
    auto found = dotImages_.find(key);
    if (found == dotImages_.end()) {
        const int side = static_cast<int>(std::ceil(2 * radius)) + 2;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
        painter.end();
        found = dotImages_.emplace(key, std::move(image)).first;
    }
    return found->second;
}

void ChartView::paintEvent(QPaintEvent*) {
    // A hidden widget resized gets its resize event only when shown; a render before that
    // still draws the layout of its current size.
    if (builtSize_ != size()) {
        rebuild();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Shape& shape : shapes_) {
        if (!shape.dots.empty()) {
            const QImage& dot = dotImage(shape.dotColor, shape.dotRadius);
            const QPointF half(dot.width() / 2.0, dot.height() / 2.0);
            for (const QPointF& centre : shape.dots) {
                painter.drawImage((centre - half).toPoint(), dot);
            }
            continue;
        }
        // Many translucent segments or bars: Qt blends each antialiased span of a translucent
        // colour slowly, so they are drawn opaque into a layer laid over at the colour's
        // opacity (which also keeps overlaps from darkening).
        const bool stroked = !shape.lines.empty();
        const QColor color = stroked ? shape.pen.color() : shape.brush.color();
        const bool layered = (stroked || !shape.rects.empty()) && color.alpha() < 255;
        auto draw = [&](QPainter& target, const QColor& drawn) {
            if (stroked) {
                QPen pen = shape.pen;
                pen.setColor(drawn);
                target.setPen(pen);
                target.drawLines(shape.lines.data(), static_cast<int>(shape.lines.size()));
            } else if (!shape.rects.empty()) {
                target.setPen(Qt::NoPen);
                target.setBrush(drawn);
                target.drawRects(shape.rects.data(), static_cast<int>(shape.rects.size()));
            } else {
                target.setPen(shape.pen);
                target.setBrush(shape.brush);
                target.drawPath(shape.path);
            }
        };
        if (!layered) {
            draw(painter, color);
            continue;
        }
        QRectF bounds;
        for (const QLineF& line : shape.lines) {
            bounds |= QRectF(line.p1(), line.p2()).normalized();
        }
        for (const QRectF& rect : shape.rects) {
            bounds |= rect;
        }
        const double reach = stroked ? shape.pen.widthF() : 1;
        const QRect area =
            bounds.adjusted(-reach, -reach, reach, reach).toAlignedRect().intersected(rect());
        if (area.isEmpty()) {
            continue;
        }
        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing);
        layerPainter.translate(-area.topLeft());
        QColor opaque = color;
        opaque.setAlpha(255);
        draw(layerPainter, opaque);
        layerPainter.end();
        painter.setOpacity(color.alphaF());
        painter.drawImage(area.topLeft(), layer);
        painter.setOpacity(1);
    }
    painter.setFont(spec_.labelFont);
    for (const Text& text : texts_) {
        painter.setPen(text.color);
        painter.drawText(text.rect, text.flags | Qt::TextDontClip, text.text);
    }
}

}  // namespace lexmoor::app::charts
