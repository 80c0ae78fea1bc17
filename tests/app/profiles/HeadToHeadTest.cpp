#include <gtest/gtest.h>

#include <QLabel>
#include <optional>

#include "analytics/GroupedNumberFormatter.h"
#include "app/QtTestApplication.h"
#include "app/support/ZoneAndLocale.h"
#include "community/CommunityBoard.h"
#include "screens/profiles/HeadToHead.h"

namespace lexmoor::testing {
namespace {

using app::screens::HeadToHead;

// The board's own formatter, with the grouping of the formatter it is given rather than the
// process's locale.
TEST(CommunityBoardFormatted, GroupsWithTheGivenFormatterAndWritesTimeAsADuration) {
    const GroupedNumberFormatter english("en_US");
    const GroupedNumberFormatter german("de_DE");
    EXPECT_EQ(community_board::formatted(CommunityBoard::wordsWeek, 5400, english), "5,400");
    EXPECT_EQ(community_board::formatted(CommunityBoard::wordsWeek, 5400, german), "5.400");
    EXPECT_EQ(community_board::formatted(CommunityBoard::sessionsWeek, -1234, german), "-1.234");
    EXPECT_EQ(community_board::formatted(CommunityBoard::activeWeek, 5400, german), "1h 30m");
}

TEST(HeadToHead, ShowsTheBoardBothFiguresAndTheNameAsGiven) {
    qtTestApplication();
    struct Case {
        const char* locale;
        CommunityBoard board;
        std::optional<std::int64_t> yours;
        std::int64_t theirs;
        const char* title;
        const char* yourText;
        const char* theirText;
    };
    const Case cases[] = {
        {"en_US", CommunityBoard::wordsWeek, std::nullopt, 5400, "Words this week", "—", "5,400"},
        {"de_DE", CommunityBoard::wordsAllTime, 12, 5400, "All-time words", "12", "5.400"},
        {"en_US", CommunityBoard::activeWeek, 60, 5400, "Active time this week", "1m", "1h 30m"},
        {"de_DE", CommunityBoard::sessionsWeek, 0, 1000000, "Sessions this week", "0", "1.000.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ZoneAndLocale zone("America/New_York", QString::fromLatin1(c.locale));
        HeadToHead block(c.board, c.yours, c.theirs, QStringLiteral("Bob & <b>Stone</b>"));
        EXPECT_EQ(block.titleLabel().text(), QString::fromUtf8(c.title));
        EXPECT_EQ(block.yourValueLabel().text(), QString::fromUtf8(c.yourText));
        EXPECT_EQ(block.theirValueLabel().text(), QString::fromUtf8(c.theirText));
        EXPECT_EQ(block.nameLabel().text(), QStringLiteral("Bob & <b>Stone</b>"));
        EXPECT_EQ(block.nameLabel().textFormat(), Qt::PlainText);
    }
}

}  // namespace
}  // namespace lexmoor::testing
