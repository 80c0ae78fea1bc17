#include "statistics/KeptSessionRises.h"

#include <algorithm>
#include <utility>

namespace lexmoor {

void KeptSessionRises::advance(const std::optional<std::string>& idAtWatermark,
                               const std::vector<Appended>& appended) {
    if (!watermark_) {
        return;
    }
    // Emptying the table takes the row at the watermark with it; rows written since start
    // again from row id 1 and carry new ids.
    if (idAtWatermark != watermark_->lastID) {
        clear();
        return;
    }
    if (appended.empty()) {
        return;
    }
    std::unordered_map<std::string, std::vector<Date>> times;
    const Appended* newest = &appended.front();
    for (const Appended& sample : appended) {
        if (sample.rowID <= watermark_->lastRowID) {
            clear();
            return;
        }
        if (sample.rowID > newest->rowID) {
            newest = &sample;
        }
        if (!sample.documentID) {
            continue;  // read by no session
        }
        if (!sample.timestamp) {
            clear();
            return;
        }
        times[*sample.documentID].push_back(*sample.timestamp);
    }
    for (auto& [document, dates] : times) {
        std::sort(dates.begin(), dates.end());
    }
    std::erase_if(sessions_, [&](const auto& entry) {
        const SampleWindow& window = entry.second.window;
        const auto found = times.find(window.documentID);
        if (found == times.end()) {
            return false;
        }
        const auto first =
            std::lower_bound(found->second.begin(), found->second.end(), window.start);
        return first != found->second.end() && *first <= window.end;
    });
    watermark_ = Watermark{.lastRowID = newest->rowID, .lastID = newest->id};
}

void KeptSessionRises::restart(Watermark watermark) {
    sessions_.clear();
    watermark_ = std::move(watermark);
}

void KeptSessionRises::clear() {
    sessions_.clear();
    watermark_.reset();
}

std::optional<SessionRises> KeptSessionRises::find(const std::string& sessionID,
                                                   const SampleWindow& window) const {
    const auto found = sessions_.find(sessionID);
    if (found == sessions_.end() || !(found->second.window == window)) {
        return std::nullopt;
    }
    return found->second.rises;
}

void KeptSessionRises::keep(const std::string& sessionID, SampleWindow window, SessionRises rises) {
    if (!watermark_) {
        return;
    }
    sessions_.insert_or_assign(sessionID, Entry{.window = std::move(window), .rises = rises});
}

}  // namespace lexmoor
