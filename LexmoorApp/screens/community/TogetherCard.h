#pragma once

#include <optional>

#include "community/GlobalGoal.h"
#include "design/Glass.h"

class QVBoxLayout;

namespace lexmoor::app::screens {

// "Together": the community's global goal, the words still needed for its next milestone and
// the writer's share. Hidden while there is no goal (loading, or the load failed), with no
// placeholder in its place.
class TogetherCard final : public design::GlassSurface {
    Q_OBJECT

  public:
    explicit TogetherCard(QWidget* parent = nullptr);

    void setGoal(const std::optional<GlobalGoal>& goal);

  private:
    QVBoxLayout* layout_;
};

}  // namespace lexmoor::app::screens
