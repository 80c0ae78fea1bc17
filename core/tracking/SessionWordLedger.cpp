#include "tracking/SessionWordLedger.h"

#include <utility>

#include "model/Numeric.h"

namespace lexmoor {

void SessionWordLedger::begin(std::string sessionID) {
    clear();
    sessionID_ = std::move(sessionID);
}

void SessionWordLedger::clear() {
    sessionID_.reset();
    documents_.clear();
}

void SessionWordLedger::record(const std::optional<std::string>& documentID, std::int64_t count,
                               std::optional<std::int64_t> start) {
    const auto [entry, inserted] = documents_.try_emplace(documentID, Counts{count, count});
    if (inserted) {
        entry->second.first = start.value_or(count);
    } else {
        entry->second.last = count;
    }
}

std::optional<std::int64_t> SessionWordLedger::netWordChange() const {
    if (documents_.empty()) {
        return std::nullopt;
    }
    std::int64_t net = 0;
    for (const auto& [document, counts] : documents_) {
        net = saturatingAdd(net, saturatingSubtract(counts.last, counts.first));
    }
    return net;
}

}  // namespace lexmoor
