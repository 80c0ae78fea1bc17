#include "model/RecordChecks.h"

namespace lexmoor::records {
namespace {

// The community records' JSON tables run the shared record checks under both coders, as the
// model's records do: their file form is the ISO 8601 one.
TEST_P(RecordJson, HoldsUnderBothCoders) {
    {
        SCOPED_TRACE("store options");
        GetParam().check(json::kStoreOptions);
    }
    {
        SCOPED_TRACE("file options");
        GetParam().check(json::kFileOptions);
    }
}

}  // namespace
}  // namespace lexmoor::records
