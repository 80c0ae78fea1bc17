#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "screens/ScreenModel.h"

namespace lexmoor::app::screens {

// One line of a comparison card, formatted.
struct ComparisonLine {
    QString label;
    QString you;
    QString them;
    QString delta;
    // The user is level or ahead: the delta shows in green, else in orange.
    bool deltaNonNegative = true;

    friend bool operator==(const ComparisonLine&, const ComparisonLine&) = default;
};

// One followed writer of the local community with the comparison against the user's own
// published figures (no lines while the user has published none).
struct FollowedWriter {
    std::string id;
    QString displayName;
    QString initials;
    bool isFollowing = true;
    std::vector<ComparisonLine> lines;

    friend bool operator==(const FollowedWriter&, const FollowedWriter&) = default;
};

// The writers followed in the local community file, each with its comparison, read once per
// change (a follow, a reload after the file changed, the settings) into prepared rows.
class FollowedWritersModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit FollowedWritersModel(AppState& state, QObject* parent = nullptr);

    const std::vector<FollowedWriter>& writers() const { return writers_; }

    // A card's follow button; then localCommunityChanged().
    void toggleFollow(const std::string& id);

  Q_SIGNALS:
    void localCommunityChanged();

  protected:
    void load() override;

  private:
    std::vector<FollowedWriter> writers_;
};

}  // namespace lexmoor::app::screens
