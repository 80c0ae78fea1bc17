#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "community/LeaderboardKind.h"
#include "screens/ScreenModel.h"

namespace lexmoor {
class SocialService;
}

namespace lexmoor::app::screens {

// One row of a local board, prepared for drawing: texts are final, nothing is read later.
struct LocalBoardRow {
    std::string id;
    std::int64_t rank = 0;
    QString displayName;
    QString initials;
    // The identity's title; none without an identity or a title.
    std::optional<QString> title;
    QString value;
    bool isCurrentUser = false;
    bool isSample = false;
    bool isFollowing = false;

    friend bool operator==(const LocalBoardRow&, const LocalBoardRow&) = default;
};

// Follows a local profile when it is not followed, else unfollows it. A failed save is dropped:
// the next read shows what the file holds.
void toggleLocalFollow(SocialService& social, const std::string& id);

// The local boards of the community file, shown while the writer is not signed in. Reads the
// file in a load only (a change of kind, a reload after the file changed, the settings), never
// while painting; the rows are plain values.
class LocalBoardModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit LocalBoardModel(AppState& state, QObject* parent = nullptr);

    LeaderboardKind kind() const { return kind_; }
    void setKind(LeaderboardKind kind);
    const std::vector<LocalBoardRow>& rows() const { return rows_; }

    // The row's follow button: the file changes, then localCommunityChanged() tells every card
    // over the file (this one included, through the hub) to read it again.
    void toggleFollow(const std::string& id);

  Q_SIGNALS:
    void localCommunityChanged();

  protected:
    void load() override;

  private:
    LeaderboardKind kind_ = LeaderboardKind::wordsThisWeek;
    std::vector<LocalBoardRow> rows_;
};

}  // namespace lexmoor::app::screens
