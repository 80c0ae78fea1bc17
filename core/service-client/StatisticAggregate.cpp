#include "service-client/StatisticAggregate.h"

namespace lexmoor {

json::Value StatisticAggregate::jsonObject() const {
    json::Value object = json::Value::object();
    object["metric"] = std::string(rawValue(metric));
    object["period"] = std::string(rawValue(period));
    object["value"] = value;
    if (periodStart) {
        object["period_start"] = *periodStart;
    }
    return object;
}

}  // namespace lexmoor
