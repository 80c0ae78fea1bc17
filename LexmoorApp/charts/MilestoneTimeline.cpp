#include "charts/MilestoneTimeline.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "charts/ChartText.h"
#include "design/Format.h"
#include "design/SymbolCatalogue.h"
#include "design/TextPieces.h"
#include "design/TextStyle.h"
#include "design/Theme.h"

namespace lexmoor::app::charts {

using design::Theme;

namespace {

// A 1 × 12 point line of ember at 0.2 under the middle of the step's symbol.
class Connector final : public QWidget {
  public:
    explicit Connector(QWidget* parent) : QWidget(parent) { setFixedSize(8, 12); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor color = Theme::ember();
        color.setAlphaF(0.2f);
        painter.fillRect(QRectF(7, 0, 1, 12), color);
    }
};

}  // namespace

MilestoneTimeline::MilestoneTimeline(QWidget* parent) : QWidget(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    setData({}, {}, std::nullopt);
}

std::vector<MilestoneTimeline::Entry> MilestoneTimeline::entries(
    const Project& project, const std::vector<Milestone>& milestones,
    std::optional<Date> projectedCompletion) {
    std::vector<Entry> result;
    if (project.startedAt) {
        result.push_back({QStringLiteral("Started"), *project.startedAt, true});
    }
    for (const Milestone& milestone : milestones) {
        if (milestone.completedAt) {
            result.push_back({ChartText::fromUtf8(milestone.title), *milestone.completedAt, true});
        }
    }
    if (project.completedAt) {
        result.push_back({QStringLiteral("Completed"), *project.completedAt, true});
    } else if (projectedCompletion) {
        result.push_back({QStringLiteral("Projected completion"), *projectedCompletion, false});
    }
    // A date that is not a number sorts last, so the order stays strict.
    const auto key = [](const Entry& entry) {
        const double seconds = entry.date.secondsSince1970();
        return std::isnan(seconds) ? std::numeric_limits<double>::infinity() : seconds;
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    return result;
}

bool MilestoneTimeline::hasConnectorAfter(std::size_t index) const {
    // Steps are known by their title: one that shares the last step's title counts as the
    // last step and is not joined to anything below it.
    return index < entries_.size() && entries_[index].title != entries_.back().title;
}

void MilestoneTimeline::setData(const Project& project, const std::vector<Milestone>& milestones,
                                std::optional<Date> projectedCompletion) {
    entries_ = entries(project, milestones, projectedCompletion);
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->deleteLater();
            widget->hide();
        }
        delete item;
    }
    if (entries_.empty()) {
        column_->addWidget(design::toneLabel(QStringLiteral("No milestones yet."),
                                             design::font(design::TextStyle::body),
                                             design::TextTone::secondary, this));
        return;
    }
    const QFont caption = design::font(design::TextStyle::caption);
    QFont title = design::font(design::TextStyle::subheadline);
    title.setWeight(QFont::Medium);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new design::SymbolView(
            entry.done ? "checkmark.circle.fill" : "circle.dashed", 16,
            entry.done ? std::optional<QColor>(Theme::accent()) : std::nullopt,
            design::TextTone::secondary, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(design::toneLabel(entry.title, title, design::TextTone::primary, row));
        texts->addWidget(design::toneLabel(design::Format::shortDayYear(entry.date), caption,
                                           design::TextTone::secondary, row));
        line->addLayout(texts);
        line->addStretch(1);
        column_->addWidget(row);
        if (hasConnectorAfter(i)) {
            column_->addWidget(new Connector(this));
        }
    }
}

}  // namespace lexmoor::app::charts
