#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "community/CommunityBoard.h"

class QLabel;

namespace lexmoor::app::screens {

// The viewer's and a writer's values on the leaderboard a profile was opened from: the board's
// title, then "You" and the writer's name, each with its figure. No comparison, no highlight:
// the figures are the ones the board already showed.
class HeadToHead final : public QWidget {
    Q_OBJECT

  public:
    // Figures as the board writes them, grouped for the interface's locale (QLocale()), not
    // the process's; an absent value reads "—".
    static QString figure(CommunityBoard board, std::optional<std::int64_t> value);

    HeadToHead(CommunityBoard board, std::optional<std::int64_t> yourValue, std::int64_t theirValue,
               const QString& name, QWidget* parent = nullptr);

    QLabel& titleLabel() const { return *title_; }
    QLabel& yourValueLabel() const { return *yours_; }
    QLabel& nameLabel() const { return *name_; }
    QLabel& theirValueLabel() const { return *theirs_; }

  private:
    QLabel* title_;
    QLabel* yours_;
    QLabel* name_;
    QLabel* theirs_;
};

}  // namespace lexmoor::app::screens
