#include "store/RowMapping.h"

#include <gtest/gtest.h>

#include <map>

#include "model/DateProviding.h"
#include "model/SessionType.h"

namespace lexmoor {
namespace {

Row rowOf(Row::Storage storage) {
    return Row(std::move(storage));
}

TEST(RowMapping, UnreadableColumnsTakeTheirFallbacks) {
    const Row row = rowOf({{"type", SQLValue::text("Drafting")},
                           {"known", SQLValue::text("editing")},
                           {"meta", SQLValue::text("null")},
                           {"created_at", SQLValue::text("yesterday")}});

    EXPECT_EQ(rowmap::enumOr(row, "type", SessionType::unknown), SessionType::unknown);
    EXPECT_EQ(rowmap::enumOr(row, "missing", SessionType::unknown), SessionType::unknown);
    EXPECT_EQ(rowmap::enumOr(row, "known", SessionType::unknown), SessionType::editing);
    EXPECT_EQ(rowmap::optionalEnum<SessionType>(row, "type"), std::nullopt);
    EXPECT_TRUE((rowmap::jsonOrEmpty<std::map<std::string, std::string>>(row, "meta")).empty());
    EXPECT_EQ(rowmap::stringOr(row, "title", "Untitled"), "Untitled");

    // The reader's clock says when "now" is.
    const MutableDateProvider clock(Date(1'930'367'167));
    EXPECT_EQ(rowmap::dateOrNow(row, "created_at", clock), clock.now());
}

TEST(RowMapping, MissingIdentifierIsFreshAtEveryRead) {
    const Row row = rowOf({{"id", SQLValue::null()}});
    const auto first = rowmap::idOrNew(row);
    EXPECT_TRUE(isUUIDString(first));
    EXPECT_NE(first, rowmap::idOrNew(row));
    EXPECT_EQ(rowmap::idOrNew(rowOf({{"id", SQLValue::text("A")}})), "A");
}

}  // namespace
}  // namespace lexmoor
