#include "charts/RecordsAndStreakCharts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/Painting.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

const QString kDash = QStringLiteral("\u2014");

// One record: the accent symbol and the secondary caption title over the value (title 3
// semibold, shrinking to 60 % before it elides), 12 points in on a faint ember tile.
class RecordTile final : public QWidget {
  public:
    explicit RecordTile(const RecordsStrip::Record& record, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(4);
        auto* header = new QHBoxLayout;
        header->setSpacing(5);
        const QFont caption = design::font(design::TextStyle::caption);
        header->addWidget(new design::SymbolView(
            record.symbol, design::SymbolCatalogue::boxForFont(caption.pixelSize()),
            Theme::accent(), design::TextTone::primary, this));
        header->addWidget(
            design::toneLabel(record.title, caption, design::TextTone::secondary, this));
        header->addStretch(1);
        column->addLayout(header);
        QFont value = design::font(design::TextStyle::title3);
        value.setWeight(QFont::DemiBold);
        value_ = new design::FittedLabel(record.value, value, 0.6, this);
        column->addWidget(value_);
    }

    void setValue(const QString& value) { value_->setText(value); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor wash = Theme::ember();
        wash.setAlphaF(0.05f);
        painter.fillPath(design::continuousRoundedRect(rect(), 10), wash);
    }

  private:
    design::FittedLabel* value_;
};

}  // namespace

RecordsStrip::RecordsStrip(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    records_ = records({}, 0);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        tiles_[i] = new RecordTile(records_[i], this);
    }
    layoutTiles();
}

std::array<RecordsStrip::Record, 6> RecordsStrip::records(const LifetimeStatistics& lifetime,
                                                          std::int64_t bestWeek) {
    using design::Format;
    const auto& best = lifetime.bestDay;
    return {{
        {"star.fill", QStringLiteral("Best day"), best ? Format::int_(best->words) : kDash},
        {"bolt.fill", QStringLiteral("Best session"),
         lifetime.bestSessionWords ? Format::int_(*lifetime.bestSessionWords) : kDash},
        {"speedometer", QStringLiteral("Best pace"),
         lifetime.bestWordsPerMinute
             ? Format::decimal(*lifetime.bestWordsPerMinute, 1) + QStringLiteral(" wpm")
             : kDash},
        {"calendar", QStringLiteral("Best week"), Format::int_(bestWeek)},
        // Plain digits: a streak is a count of days, never grouped.
        {"flame.fill", QStringLiteral("Longest streak"),
         ChartText::plain(lifetime.longestStreak) + QLatin1Char(' ') +
             Format::noun(lifetime.longestStreak, QStringLiteral("day"), QStringLiteral("days"))},
        {"trophy.fill", QStringLiteral("Best day ever"),
         best ? Format::shortDay(best->date) : kDash},
    }};
}

void RecordsStrip::setData(const LifetimeStatistics& lifetime, std::int64_t bestWeek) {
    records_ = records(lifetime, bestWeek);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        static_cast<RecordTile*>(tiles_[i])->setValue(records_[i].value);
    }
    layoutTiles();
    updateGeometry();
}

int RecordsStrip::columns(double width) {
    const double fit = std::floor((width + kSpacing) / (kMinimumColumn + kSpacing));
    // Divisors of six only, so no row is left with a lone tile; a NaN width fits none.
    for (const int columns : {6, 3, 2}) {
        if (fit >= columns) {
            return columns;
        }
    }
    return 1;
}

int RecordsStrip::heightForWidth(int width) const {
    const int perRow = columns(width);
    const int rows = (static_cast<int>(tiles_.size()) + perRow - 1) / perRow;
    int tile = 0;
    for (const QWidget* t : tiles_) {
        tile = std::max(tile, t->sizeHint().height());
    }
    return rows * tile + (rows - 1) * static_cast<int>(kSpacing);
}

QSize RecordsStrip::sizeHint() const {
    const int width = static_cast<int>(3 * kMinimumColumn + 2 * kSpacing);
    return {width, heightForWidth(width)};
}

std::vector<QRect> RecordsStrip::tileFrames() const {
    std::vector<QRect> frames;
    for (const QWidget* tile : tiles_) {
        frames.push_back(tile->geometry());
    }
    return frames;
}

void RecordsStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void RecordsStrip::layoutTiles() {
    const int perRow = columns(width());
    const double tileWidth = (width() - kSpacing * (perRow - 1)) / perRow;
    int tileHeight = 0;
    for (const QWidget* tile : tiles_) {
        tileHeight = std::max(tileHeight, tile->sizeHint().height());
    }
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const int row = static_cast<int>(i) / perRow;
        const int column = static_cast<int>(i) % perRow;
        const int left = static_cast<int>(std::lround(column * (tileWidth + kSpacing)));
        const int right =
            static_cast<int>(std::lround(column * (tileWidth + kSpacing) + tileWidth));
        tiles_[i]->setGeometry(left, row * (tileHeight + static_cast<int>(kSpacing)),
                               std::max(0, right - left), tileHeight);
    }
}

StreakLadderChart::StreakLadderChart(QWidget* parent) : BareChart(parent) {
    relayout();
}

void StreakLadderChart::setData(std::vector<StreakRun> runs, CalendarContext calendar) {
    runs_ = std::move(runs);
    calendar_ = std::move(calendar);
    relayout();
}

std::vector<QString> StreakLadderChart::valueLabels() const {
    return {QStringLiteral("Streak"), QStringLiteral("Days")};
}

ChartSpec StreakLadderChart::spec() const {
    ChartSpec spec;
    spec.calendar = calendar_;
    QColor past = Theme::gold();
    past.setAlphaF(0.7f);
    for (const StreakRun& run : runs_) {
        spec.marks.push_back(BarMark{PlotValue::time(run.start),
                                     PlotValue::number(static_cast<double>(run.length)),
                                     CalendarUnit::day,
                                     MarkColor::fixed(run.isCurrent ? Theme::ember() : past),
                                     0,
                                     {}});
    }
    spec.yAxis.title = QStringLiteral("days");
    return spec;
}

}  // namespace lexmoor::app::charts
