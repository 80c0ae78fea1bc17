#include "RecordChecks.h"

namespace lexmoor::records {
namespace {

// Every record's JSON table runs under both date forms: seconds since 1970 (the store) and
// ISO 8601 text (export and community files).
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
