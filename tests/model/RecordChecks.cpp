#include "RecordChecks.h"

namespace lexmoor::records {
namespace {

TEST_P(RecordJson, HoldsUnderBothCoders) {
    checkUnderBothCoders(GetParam());
}

}  // namespace
}  // namespace lexmoor::records
