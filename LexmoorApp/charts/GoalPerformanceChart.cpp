#include "charts/GoalPerformanceChart.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "charts/ChartContent.h"
#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/PaletteFollowing.h"
#include "design/PlainText.h"
#include "design/TextStyle.h"
#include "design/Theme.h"
#include "model/EnumTable.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

constexpr double kSymbolSize = 48;

QWidget* summaryRow(const std::vector<std::pair<QString, QString>>& figures, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    for (const auto& [label, value] : figures) {
        auto* figure = new QVBoxLayout;
        figure->setSpacing(1);
        auto* name = new QLabel(row);
        design::PlainText::setText(*name, label);
        design::applyTextStyle(*name, design::TextStyle::caption2, design::TextTone::secondary);
        auto* shown = new QLabel(row);
        design::PlainText::setText(*shown, value);
        QFont font = design::font(design::TextStyle::caption);
        font.setWeight(QFont::Medium);
        shown->setFont(font);
        figure->addWidget(name);
        figure->addWidget(shown);
        layout->addLayout(figure);
    }
    layout->addStretch(1);
    return row;
}

}  // namespace

QColor GoalPerformanceChart::metGreen() {
    return QColor(0x34, 0xc7, 0x59);
}

namespace {

QColor categoryColor(const GoalPeriodResult& result) {
    const QString name = GoalPerformanceChart::category(result);
    if (name == QStringLiteral("Met")) {
        return GoalPerformanceChart::metGreen();
    }
    return name == QStringLiteral("Close") ? Theme::gold() : Theme::ember();
}

}  // namespace

QString GoalPerformanceChart::category(const GoalPeriodResult& result) {
    const double attainment = result.attainment();
    if (result.target > 0 && attainment >= 100) {
        return QStringLiteral("Met");
    }
    if (result.target > 0 && attainment >= 80) {
        return QStringLiteral("Close");
    }
    return QStringLiteral("Missed");
}

GoalPerformanceChart::GoalPerformanceChart(CalendarContext calendar, QWidget* parent)
    : AnalyticsCard(parent), calendar_(std::move(calendar)) {
    setHistory({});
}

void GoalPerformanceChart::setHistory(GoalPerformanceHistory history, QWidget* accessory) {
    history_ = std::move(history);
    const QString period = ChartText::fromUtf8(displayName(history_.period));

    figures_ = {
        {QStringLiteral("Met"), ChartText::plain(history_.met)},
        {QStringLiteral("Missed"), ChartText::plain(history_.missed)},
        {QStringLiteral("Success"), design::Format::percent(history_.successRate)},
        {QStringLiteral("Median"),
         design::Format::percent(std::min(history_.medianAttainment / 100, 1.0))},
        {QStringLiteral("Best run"), ChartText::plain(history_.longestSuccessRun)},
    };

    Fields fields;
    fields.title = QStringLiteral("Goal performance");
    fields.subtitle = period + QStringLiteral(" attainment across completed periods");
    fields.isEmpty = history_.isEmpty();
    fields.emptyMessage =
        QStringLiteral("No completed ") + period.toLower() + QStringLiteral(" goal periods yet.");
    fields.accessibilitySummary =
        QStringLiteral("Goal performance. ") + ChartText::plain(history_.met) +
        QStringLiteral(" met, ") + ChartText::plain(history_.missed) +
        QStringLiteral(" missed, success rate ") + ChartText::rounded(history_.successRate * 100) +
        QStringLiteral(" percent.");
    fields.accessory = accessory;
    fields.content = [this]() -> QWidget* {
        ChartSpec spec;
        spec.calendar = calendar_;
        QColor line = Theme::ember();
        line.setAlphaF(0.4f);
        LineMark attainment;
        attainment.color = line;
        attainment.width = 2;
        for (const GoalPeriodResult& result : history_.results) {
            attainment.points.push_back(
                {PlotValue::time(result.start), PlotValue::number(result.attainment())});
        }
        spec.marks.push_back(attainment);
        // Coloured directly rather than through the chart's colour scale: the key row below
        // is the chart's one key, and a scale would draw a second legend under the plot.
        for (const GoalPeriodResult& result : history_.results) {
            spec.marks.push_back(PointMark{PlotValue::time(result.start),
                                           PlotValue::number(result.attainment()), std::nullopt,
                                           MarkColor::fixed(categoryColor(result)), kSymbolSize});
        }
        const QColor secondary = Theme::secondaryText(palette());
        spec.marks.push_back(RuleMark{std::nullopt,
                                      std::nullopt,
                                      PlotValue::number(100),
                                      std::nullopt,
                                      secondary,
                                      1,
                                      {4, 3}});
        spec.annotations.push_back(Annotation{std::nullopt, PlotValue::number(100), std::nullopt,
                                              QStringLiteral("100%"), Annotation::Position::top,
                                              Annotation::Alignment::trailing, 0, 4});
        spec.yAxis.title = QStringLiteral("% of target");

        QVBoxLayout* column = nullptr;
        QWidget* content = makeContentColumn(column);
        const std::size_t targetRule = spec.marks.size() - 1;
        chart_ = makeChartView(spec, 200, content);
        // The 100 % line is in the secondary text colour, which a switch between light and dark
        // changes; the spec holds colours, so it is given again in the new one.
        design::followPalette(*chart_, "targetRule",
                              [chart = chart_.data(), spec = std::move(spec),
                               targetRule](const QPalette& palette) mutable {
                                  auto& rule = std::get<RuleMark>(spec.marks[targetRule]);
                                  const QColor colour = Theme::secondaryText(palette);
                                  if (rule.color != colour) {
                                      rule.color = colour;
                                      chart->setData(spec);
                                  }
                              });
        column->addWidget(chart_);
        column->addWidget(summaryRow(figures_, content));
        keyRow_ = new KeyRow({{QStringLiteral("Met"), metGreen()},
                              {QStringLiteral("Close"), Theme::gold()},
                              {QStringLiteral("Missed"), Theme::ember()}},
                             KeyRow::Swatch::dot, content);
        column->addWidget(keyRow_);
        return content;
    };
    setFields(std::move(fields));
}

}  // namespace lexmoor::app::charts
