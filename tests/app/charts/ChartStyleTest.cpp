#include <gtest/gtest.h>

#include <QColor>

#include "charts/ChartStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {
namespace {

QColor rgb(float red, float green, float blue) {
    return QColor::fromRgbF(red, green, blue);
}

TEST(ChartStyle, APaletteRangeRepeatsTheEightColoursByPosition) {
    const std::vector<QColor> eight{
        design::Theme::ember(),   design::Theme::gold(),    rgb(0.20f, 0.60f, 0.72f),
        rgb(0.55f, 0.40f, 0.78f), rgb(0.28f, 0.62f, 0.40f), rgb(0.85f, 0.45f, 0.60f),
        rgb(0.35f, 0.48f, 0.78f), rgb(0.55f, 0.52f, 0.48f),
    };
    EXPECT_EQ(ChartStyle::palette(), eight);

    std::vector<QColor> nine = eight;
    nine.push_back(design::Theme::ember());
    struct Case {
        std::size_t count;
        std::vector<QColor> range;
    };
    const Case cases[] = {
        {0, {}},
        {1, {design::Theme::ember()}},
        {9, nine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(ChartStyle::paletteRange(c.count), c.range);
    }
}

TEST(ChartStyle, EverySessionTypeKeepsItsLabelAndColour) {
    const std::vector<std::pair<QString, QColor>> expected{
        {"Drafting", design::Theme::ember()},       {"Editing", design::Theme::gold()},
        {"Revising", rgb(0.55f, 0.40f, 0.78f)},      // violet, not teal
        {"Proofreading", rgb(0.20f, 0.60f, 0.72f)},  // teal, not violet
        {"Research", rgb(0.28f, 0.62f, 0.40f)},     {"Planning", rgb(0.35f, 0.48f, 0.78f)},
        {"Other", rgb(0.85f, 0.45f, 0.60f)},        {"Unknown", rgb(0.55f, 0.52f, 0.48f)},
    };
    const std::vector<QString> domain = ChartStyle::sessionTypeDomain();
    const std::vector<QColor> range = ChartStyle::sessionTypeRange();
    ASSERT_EQ(domain.size(), expected.size());
    ASSERT_EQ(range.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(domain[i], expected[i].first);
        EXPECT_EQ(range[i], expected[i].second);
        EXPECT_EQ(ChartStyle::sessionTypeScale().color(expected[i].first), expected[i].second);
    }
}

}  // namespace
}  // namespace lexmoor::app::charts
