#pragma once

#include <QPointer>

#include "community/CommunityChallenge.h"
#include "design/Glass.h"

class QVBoxLayout;

namespace lexmoor::app::screens {

class CommunityModel;

// The hub's challenges: every challenge the service offers with Join or Leave, and for a
// joined one the progress toward its target and the top five of its board, whose rows open
// their writers' pages. Draws AppState's `challenges` and follows them; the hub shows it only
// while signed in and the model loads the list when it appears.
class ChallengesCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    static constexpr std::size_t kBoardRows = 5;

    explicit ChallengesCard(CommunityModel& model, QWidget* parent = nullptr);

  private:
    void render();
    QWidget* row(const CommunityChallenge& challenge, QWidget* parent);
    QWidget* boardRow(const CommunityChallenge::BoardRow& entry, QWidget* parent);

    QPointer<CommunityModel> model_;
    QVBoxLayout* rows_;
};

}  // namespace lexmoor::app::screens
