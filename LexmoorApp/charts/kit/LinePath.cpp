#include "charts/kit/LinePath.h"

#include <algorithm>
#include <cmath>

namespace lexmoor::app::charts {

std::vector<QPointF> decimatedToColumns(const std::vector<QPointF>& points) {
    if (points.size() < 5) {
        return points;
    }
    const auto [low, high] =
        std::minmax_element(points.begin(), points.end(),
                            [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const double columns = std::ceil(high->x()) - std::floor(low->x()) + 1;
    if (!(static_cast<double>(points.size()) > columns)) {
        return points;
    }
    std::vector<QPointF> kept;
    std::size_t begin = 0;
    while (begin < points.size()) {
        const double column = std::floor(points[begin].x());
        std::size_t end = begin + 1;
        while (end < points.size() && std::floor(points[end].x()) == column) {
            ++end;
        }
        std::size_t lowest = begin;
        std::size_t highest = begin;
        for (std::size_t i = begin; i < end; ++i) {
            if (points[i].y() < points[lowest].y()) {
                lowest = i;
            }
            if (points[i].y() > points[highest].y()) {
                highest = i;
            }
        }
        std::size_t picks[] = {begin, lowest, highest, end - 1};
        std::sort(std::begin(picks), std::end(picks));
        for (std::size_t i = 0; i < 4; ++i) {
            if (i == 0 || picks[i] != picks[i - 1]) {
                kept.push_back(points[picks[i]]);
            }
        }
        begin = end;
    }
    return kept;
}

namespace {

double sign(double value) {
    return value < 0 ? -1.0 : 1.0;
}

// Tangents of a monotone cubic through the points (Fritsch and Carlson, as Steffen limits
// them): a flat tangent at every local extreme, none steeper than three times a neighbouring
// secant, so the curve never overshoots.
std::vector<double> monotoneTangents(const std::vector<QPointF>& p) {
    const std::size_t n = p.size();
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double h = p[i + 1].x() - p[i].x();
        secant[i] = h != 0 ? (p[i + 1].y() - p[i].y()) / h : 0;
    }
    std::vector<double> tangent(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = p[i].x() - p[i - 1].x();
        const double h1 = p[i + 1].x() - p[i].x();
        const double s0 = secant[i - 1];
        const double s1 = secant[i];
        const double blend = h0 + h1 != 0 ? (s0 * h1 + s1 * h0) / (h0 + h1) : 0;
        tangent[i] =
            (sign(s0) + sign(s1)) * std::min({std::abs(s0), std::abs(s1), 0.5 * std::abs(blend)});
    }
    tangent[0] = n > 2 ? (3 * secant[0] - tangent[1]) / 2 : secant[0];
    tangent[n - 1] = n > 2 ? (3 * secant[n - 2] - tangent[n - 2]) / 2 : secant[n - 2];
    // The end tangents keep the sign of their secant, never reversing the curve.
    if (tangent[0] * secant[0] <= 0) {
        tangent[0] = 0;
    }
    if (tangent[n - 1] * secant[n - 2] <= 0) {
        tangent[n - 1] = 0;
    }
    return tangent;
}

void appendLine(QPainterPath& path, const std::vector<QPointF>& points,
                Interpolation interpolation) {
    if (interpolation == Interpolation::linear || points.size() < 3) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            path.lineTo(points[i]);
        }
        return;
    }
    const std::vector<double> tangent = monotoneTangents(points);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[i + 1];
        const double third = (b.x() - a.x()) / 3;
        path.cubicTo(QPointF(a.x() + third, a.y() + third * tangent[i]),
                     QPointF(b.x() - third, b.y() - third * tangent[i + 1]), b);
    }
}

}  // namespace

QPainterPath linePath(const std::vector<QPointF>& points, Interpolation interpolation) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front());
    appendLine(path, points, interpolation);
    return path;
}

QPainterPath areaPath(const std::vector<QPointF>& points, Interpolation interpolation,
                      double baseline) {
    QPainterPath path;
    if (points.empty()) {
        return path;
    }
    path.moveTo(points.front().x(), baseline);
    path.lineTo(points.front());
    appendLine(path, points, interpolation);
    path.lineTo(points.back().x(), baseline);
    path.closeSubpath();
    return path;
}

}  // namespace lexmoor::app::charts
