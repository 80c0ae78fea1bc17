#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "model/Date.h"
#include "model/Milestone.h"
#include "model/Project.h"

class QVBoxLayout;

namespace lexmoor::app::charts {

// A project's dated steps, earliest first: started, each completed milestone, completed, and
// while it is open the projected completion; done steps with an accent check mark, the
// projection with a dashed circle. Steps are joined by short connectors, except a step whose
// title is the last step's.
class MilestoneTimeline final : public QWidget {
    Q_OBJECT

  public:
    struct Entry {
        QString title;
        Date date;
        bool done = true;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit MilestoneTimeline(QWidget* parent = nullptr);
    void setData(const Project& project, const std::vector<Milestone>& milestones,
                 std::optional<Date> projectedCompletion);

    // The steps in order: by date, equal dates in the order they were added.
    static std::vector<Entry> entries(const Project& project,
                                      const std::vector<Milestone>& milestones,
                                      std::optional<Date> projectedCompletion);
    const std::vector<Entry>& shown() const { return entries_; }
    // Whether a connector follows the entry at `index`.
    bool hasConnectorAfter(std::size_t index) const;

  private:
    std::vector<Entry> entries_;
    QVBoxLayout* column_;
};

}  // namespace lexmoor::app::charts
