#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/LexmoorError.h"
#include "service-client/WireReader.h"

namespace lexmoor::wiretest {

// True when the reply fails with the one decode error. Any other exception escapes and fails
// the test.
template <class T>
bool failsToDecode(std::string_view reply) {
    try {
        wire::decodeReply<T>(reply);
        return false;
    } catch (const LexmoorError& error) {
        return error.errorCase() == LexmoorError::Case::invalidData;
    }
}

// One reply of a table: a name for the trace, the body, and whether it must decode.
struct ReplyCase {
    std::string name;
    std::string reply;
    bool decodes;
};

template <class T>
void expectDecodes(const ReplyCase& row) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failsToDecode<T>(row.reply), !row.decodes) << row.reply;
}

}  // namespace lexmoor::wiretest
