#include "store/RowMapping.h"

#include <gtest/gtest.h>

#include <map>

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

    const Date before = SystemDateProvider().now();
    EXPECT_GE(rowmap::dateOrNow(row, "created_at"), before);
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
