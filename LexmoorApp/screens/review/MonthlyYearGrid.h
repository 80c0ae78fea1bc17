#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "statistics/CareerSeries.h"

namespace lexmoor::app::screens {

// The net words of every month as a year-by-month grid: a heading line of short month names,
// then one line per year that has cells, ascending, with twelve cells from January. A cell is
// coloured by its words over the largest month's (at least 1), and a month of at least one
// word carries its compact figure. Months with no cell, no words or fewer count as empty.
class MonthlyYearGrid final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kYearColumnWidth = 42;
    static constexpr int kCellWidth = 22;
    static constexpr int kCellHeight = 18;
    static constexpr int kGap = 3;

    explicit MonthlyYearGrid(std::vector<MonthlyYearCell> cells = {}, QWidget* parent = nullptr);

    void setCells(std::vector<MonthlyYearCell> cells);
    const std::vector<MonthlyYearCell>& cells() const { return cells_; }

    // The distinct years of the cells, ascending.
    const std::vector<std::int64_t>& years() const { return years_; }
    // The largest words of any cell, at least 1.
    std::int64_t maxValue() const { return maxValue_; }
    // The month's words, 0 without a cell. Where the list repeats a month, its first cell
    // counts.
    std::int64_t words(std::int64_t year, int month) const;
    // max(words, 0) over maxValue(), as drawn.
    double intensity(std::int64_t year, int month) const;
    // The figure drawn on the cell: empty below one word.
    QString cellText(std::int64_t year, int month) const;
    // Where the month's cell of the year's line is drawn; empty for a year without a line or a
    // month outside 1...12.
    QRectF cellRect(std::int64_t year, int month) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int headingHeight() const;
    double lineTop(std::size_t line) const;

    std::vector<MonthlyYearCell> cells_;
    std::vector<std::int64_t> years_;
    std::int64_t maxValue_ = 1;
    // "2024-3" to the month's words.
    std::map<std::string, std::int64_t, std::less<>> lookup_;
};

}  // namespace lexmoor::app::screens
