#include "charts/ProjectComparisonCharts.h"

#include <algorithm>
#include <cmath>
#include <set>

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
    // Plain code-point order (UTF-16 comparison agrees outside the surrogates, which no
    // project name needs to sort by): upper case before lower case.
    std::set<std::u32string> sorted;
    for (const ProjectDayWords& point : points_) {
        sorted.insert(nameOf(point).toStdU32String());
    }
    std::vector<QString> result;
    result.reserve(sorted.size());
    for (const std::u32string& name : sorted) {
        result.push_back(QString::fromStdU32String(name));
    }
    return result;
}

std::vector<QString> ProjectMixChart::valueLabels() const {
    return {QStringLiteral("Date"), QStringLiteral("Words"), QStringLiteral("Project")};
}

ChartSpec ProjectMixChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    const std::vector<QString> names = projectNames();
    spec.colors = {names, ChartStyle::paletteRange(names.size())};
    if (names.empty()) {
        return spec;
    }
    std::map<QString, std::size_t> nameIndex;
    for (std::size_t i = 0; i < names.size(); ++i) {
        nameIndex.emplace(names[i], i);
    }
    // Days in time order, each at its calendar day's centre; per day, each name's words.
    std::map<double, std::vector<double>> days;
    for (const ProjectDayWords& point : points_) {
        double start = point.date.secondsSince1970();
        if (calendar_) {
            if (const auto bin = TimeScale::bin(*calendar_, CalendarUnit::day, point.date)) {
                start = bin->start.secondsSince1970();
            }
        }
        auto& words = days.try_emplace(start, names.size(), 0.0).first->second;
        words[nameIndex.at(nameOf(point))] += static_cast<double>(point.words);
    }
    std::vector<PlotValue> centres;
    centres.reserve(days.size());
    for (const auto& [start, words] : days) {
        Date centre{start};
        if (calendar_) {
            if (const auto bin = TimeScale::bin(*calendar_, CalendarUnit::day, Date(start))) {
                centre = Date((bin->start.secondsSince1970() + bin->end.secondsSince1970()) / 2);
            }
        }
        centres.push_back(PlotValue::time(centre));
    }
    // Stacked in name order, gains up from zero and losses down from it. Each name's area
    // reaches from zero to its stack's end and is drawn before the names under it, so what
    // shows of it is its own band.
    std::vector<AreaMark> gains(names.size());
    std::vector<AreaMark> losses(names.size());
    bool anyLoss = false;
    std::size_t d = 0;
    for (const auto& [start, words] : days) {
        double above = 0;
        double below = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const double value = std::isfinite(words[i]) ? words[i] : 0;
            (value >= 0 ? above : below) += value;
            anyLoss = anyLoss || value < 0;
            gains[i].points.push_back({centres[d], PlotValue::number(above)});
            losses[i].points.push_back({centres[d], PlotValue::number(below)});
        }
        ++d;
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
