#include "charts/ProjectComparisonCharts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "charts/ChartStyle.h"
#include "charts/ChartText.h"
#include "charts/kit/TimeScale.h"
#include "design/Format.h"
#include "design/Theme.h"
#include "model/DurationFormatter.h"
#include "model/Numeric.h"

namespace lexmoor::app::charts {

using design::Theme;

ProjectComparisonChart::ProjectComparisonChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void ProjectComparisonChart::setData(std::vector<Item> items, bool isTime) {
    items_ = std::move(items);
    isTime_ = isTime;
    relayout();
}

QString ProjectComparisonChart::valueText(double value, bool isTime) {
    if (isTime) {
        return QString::fromStdString(DurationFormatter::short_(value));
    }
    // Halves away from zero; a figure that cannot be a 64-bit count has no text but the dash.
    const auto whole = checkedInteger<std::int64_t>(std::round(value));
    return whole ? design::Format::int_(*whole) : QStringLiteral("\u2014");
}

std::vector<QString> ProjectComparisonChart::valueLabels() const {
    return {QStringLiteral("Project"), QStringLiteral("Value")};
}

ChartSpec ProjectComparisonChart::spec() const {
    ChartSpec spec;
    // Bars of one name stack, so each figure stands on its own bar's end.
    std::map<QString, std::pair<double, double>> stacked;
    for (const Item& item : items_) {
        const PlotValue name = PlotValue::category(item.name);
        spec.marks.push_back(BarMark{name,
                                     PlotValue::number(item.value),
                                     std::nullopt,
                                     MarkColor::fixed(Theme::ember(), true),
                                     0,
                                     {}});
        auto& [above, below] = stacked[item.name];
        const double value = std::isfinite(item.value) ? item.value : 0;
        double top = 0;
        if (value >= 0) {
            above += value;
            top = above;
        } else {
            top = below;
            below += value;
        }
        Annotation figure;
        figure.x = name;
        figure.y = PlotValue::number(top);
        figure.text = valueText(item.value, isTime_);
        spec.annotations.push_back(std::move(figure));
    }
    // Room above the tallest bar for its figure: the axis reaches a little past the bars, to
    // the next nice bound.
    double lowest = 0;
    double highest = 0;
    for (const auto& [name, ends] : stacked) {
        highest = std::max(highest, ends.first);
        lowest = std::min(lowest, ends.second);
    }
    const NiceTicks ticks = niceTicks(lowest, highest + (highest - lowest) * 0.15);
    spec.yAxis.domain = std::pair(ticks.lower, ticks.upper);
    spec.yAxis.tickValues = ticks.values;
    return spec;
}

ProjectMixChart::ProjectMixChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void ProjectMixChart::setData(std::vector<ProjectDayWords> points,
                              std::map<std::string, std::string> names, CalendarContext calendar) {
    points_ = std::move(points);
    names_ = std::move(names);
    calendar_ = std::move(calendar);
    relayout();
}

QString ProjectMixChart::nameOf(const ProjectDayWords& point) const {
    if (!point.projectID) {
        return QStringLiteral("Unassigned");
    }
    const auto found = names_.find(*point.projectID);
    return found != names_.end() ? ChartText::fromUtf8(found->second) : QStringLiteral("Project");
}

std::vector<QString> ProjectMixChart::projectNames() const {
    std::vector<QString> distinct;
    std::unordered_map<QString, std::size_t> seen;
    for (const ProjectDayWords& point : points_) {
        const QString name = nameOf(point);
        if (seen.emplace(name, distinct.size()).second) {
            distinct.push_back(name);
        }
    }
    // Plain code-point order: upper case before lower case, no locale.
    std::sort(distinct.begin(), distinct.end(), [](const QString& a, const QString& b) {
        return a.toStdU32String() < b.toStdU32String();
    });
    return distinct;
}

std::vector<QString> ProjectMixChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words")};
}

ChartSpec ProjectMixChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    const std::vector<QString> names = projectNames();
    spec.colors = {names, ChartStyle::paletteRange(names.size())};
    if (names.empty()) {
        return spec;
    }
    std::unordered_map<QString, std::size_t> nameIndex;
    for (std::size_t i = 0; i < names.size(); ++i) {
        nameIndex.emplace(names[i], i);
    }
    // Days in time order (day keys sort as their dates), each with its first point's date
    // and each name's words.
    struct Day {
        Date date;
        std::vector<double> words;
    };
    std::map<std::string, Day> days;
    for (const ProjectDayWords& point : points_) {
        Day& day =
            days.try_emplace(point.dayKey, Day{point.date, std::vector<double>(names.size())})
                .first->second;
        day.words[nameIndex.at(nameOf(point))] += static_cast<double>(point.words);
    }
    // Stacked in name order, gains up from zero and losses down from it. Each name's area
    // reaches from zero to its stack's end and is drawn before the names under it, so what
    // shows of it is its own band.
    std::vector<AreaMark> gains(names.size());
    std::vector<AreaMark> losses(names.size());
    bool anyLoss = false;
    for (const auto& [key, day] : days) {
        // The day's position is its calendar day's centre.
        Date centre = day.date;
        if (calendar_) {
            if (const auto bin = TimeScale::bin(*calendar_, CalendarUnit::day, day.date)) {
                centre = Date((bin->start.secondsSince1970() + bin->end.secondsSince1970()) / 2);
            }
        }
        const PlotValue x = PlotValue::time(centre);
        double above = 0;
        double below = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double value = std::isfinite(day.words[i]) ? day.words[i] : 0;
            (value >= 0 ? above : below) += value;
            anyLoss = anyLoss || value < 0;
            gains[i].points.push_back({x, PlotValue::number(above)});
            losses[i].points.push_back({x, PlotValue::number(below)});
        }
    }
    for (std::size_t i = names.size(); i-- > 0;) {
        gains[i].color = MarkColor::keyed(names[i]);
        spec.marks.push_back(std::move(gains[i]));
        if (anyLoss) {
            losses[i].color = MarkColor::keyed(names[i]);
            spec.marks.push_back(std::move(losses[i]));
        }
    }
    return spec;
}

}  // namespace lexmoor::app::charts
