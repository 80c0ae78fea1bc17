#include "model/RecordChecks.h"

namespace lexmoor::records {
namespace {

// The community records' JSON tables run the same checks as the model's records.
TEST_P(RecordJson, HoldsUnderBothCoders) {
    checkUnderBothCoders(GetParam());
}

}  // namespace
}  // namespace lexmoor::records
