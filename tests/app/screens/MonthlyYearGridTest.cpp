#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/QtTestApplication.h"
#include "app/support/Grab.h"
#include "app/support/ZoneAndLocale.h"
#include "design/Theme.h"
#include "screens/review/MonthlyYearGrid.h"

namespace lexmoor::testing {
namespace {

using app::screens::MonthlyYearGrid;

// The grid drawn over white at its own size.
QImage onWhite(MonthlyYearGrid& grid) {
    grid.resize(grid.sizeHint());
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    grid.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// `colour` laid over white.
QColor overWhite(const QColor& colour) {
    const auto blend = [&colour](double channel) {
        return channel * colour.alphaF() + (1 - colour.alphaF());
    };
    return QColor::fromRgbF(static_cast<float>(blend(colour.redF())),
                            static_cast<float>(blend(colour.greenF())),
                            static_cast<float>(blend(colour.blueF())));
}

// The fill of a month's cell, read above its figure.
::testing::AssertionResult cellFilled(const QImage& image, const MonthlyYearGrid& grid,
                                      std::int64_t year, int month, double intensity) {
    const QRectF cell = grid.cellRect(year, month);
    if (cell.isEmpty()) {
        return ::testing::AssertionFailure() << "no cell for " << year << "-" << month;
    }
    const QColor got =
        image.pixelColor(static_cast<int>(cell.center().x()), static_cast<int>(cell.top()) + 2);
    const QColor wanted = overWhite(app::design::Theme::heatmapColor(intensity, grid.palette()));
    for (const auto& [a, b] : {std::pair{got.red(), wanted.red()},
                               {got.green(), wanted.green()},
                               {got.blue(), wanted.blue()}}) {
        if (std::abs(a - b) > 2) {
            return ::testing::AssertionFailure() << "got " << got.name().toStdString()
                                                 << ", wanted " << wanted.name().toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(MonthlyYearGrid, OnlyYearsWithCellsGetALine) {
    qtTestApplication();
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    MonthlyYearGrid grid({{2022, 5, 300}, {2024, 3, -40}, {2024, 11, 1'200}});
    EXPECT_EQ(grid.years(), (std::vector<std::int64_t>{2022, 2024}));
    EXPECT_TRUE(grid.cellRect(2023, 5).isEmpty());
    EXPECT_TRUE(grid.cellRect(2024, 13).isEmpty());
    // 2024 is the line right under 2022, one cell height and gap below.
    EXPECT_EQ(grid.cellRect(2024, 1).top() - grid.cellRect(2022, 1).top(),
              MonthlyYearGrid::kCellHeight + MonthlyYearGrid::kGap);
    EXPECT_EQ(grid.sizeHint().height(), static_cast<int>(grid.cellRect(2024, 1).bottom()));
    EXPECT_EQ(grid.cellRect(2022, 12).right(), grid.sizeHint().width());

    // A month that lost words is empty and silent; a month without a cell is too.
    EXPECT_EQ(grid.words(2024, 3), -40);
    EXPECT_EQ(grid.intensity(2024, 3), 0.0);
    EXPECT_EQ(grid.cellText(2024, 3), QString());
    EXPECT_EQ(grid.cellText(2022, 1), QString());
    const QImage picture = onWhite(grid);
    EXPECT_TRUE(cellFilled(picture, grid, 2024, 3, 0));
    EXPECT_TRUE(cellFilled(picture, grid, 2022, 1, 0));
    EXPECT_TRUE(cellFilled(picture, grid, 2024, 11, 1));
    EXPECT_TRUE(cellFilled(picture, grid, 2022, 5, 0.25));
    // No figure stands on the empty cell: its centre is the fill too.
    const QRectF empty = grid.cellRect(2024, 3);
    EXPECT_EQ(picture.pixelColor(empty.center().toPoint()),
              picture.pixelColor(static_cast<int>(empty.center().x()),
                                 static_cast<int>(empty.top()) + 2));
    saveArtifact(picture.scaled(picture.size() * 3), QStringLiteral("screens-monthly-year-grid"));
}

TEST(MonthlyYearGrid, FiguresAndIntensities) {
    qtTestApplication();
    ZoneAndLocale guard("America/New_York", QStringLiteral("en_US"));
    struct Case {
        const char* name;
        std::vector<MonthlyYearCell> cells;
        int month;  // of 2025
        std::int64_t maxValue;
        double intensity;
        const char* text;
    };
    const Case cases[] = {
        {"a lone word is the whole scale", {{2025, 1, 1}}, 1, 1, 1.0, "1"},
        {"thousands with one decimal", {{2025, 2, 1'500}, {2025, 3, 3'000}}, 2, 3'000, 0.5, "1.5k"},
        {"millions with two", {{2025, 4, 2'500'000}}, 4, 2'500'000, 1.0, "2.50M"},
        {"nothing written", {{2025, 5, 0}}, 5, 1, 0.0, ""},
        {"only losses keep the scale at one", {{2025, 6, -300}}, 6, 1, 0.0, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        MonthlyYearGrid grid(row.cells);
        EXPECT_EQ(grid.maxValue(), row.maxValue);
        EXPECT_EQ(grid.intensity(2025, row.month), row.intensity);
        EXPECT_EQ(grid.cellText(2025, row.month), QString::fromLatin1(row.text));
        EXPECT_TRUE(cellFilled(onWhite(grid), grid, 2025, row.month, row.intensity));
    }
}

TEST(MonthlyYearGrid, NoCellsNoLines) {
    qtTestApplication();
    MonthlyYearGrid grid;
    EXPECT_TRUE(grid.years().empty());
    EXPECT_EQ(grid.maxValue(), 1);
    grid.setCells({{2021, 7, 10}});
    EXPECT_EQ(grid.years(), (std::vector<std::int64_t>{2021}));
    grid.setCells({});
    EXPECT_TRUE(grid.cellRect(2021, 7).isEmpty());
}

}  // namespace
}  // namespace lexmoor::testing
