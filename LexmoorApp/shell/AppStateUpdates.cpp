// The update offer: dismissed for good, or opened in the browser.

#include "community/WebURL.h"
#include "model/Log.h"
#include "shell/AppState.h"

namespace lexmoor::app {

void AppState::dismissUpdate() {
    if (availableUpdate_) {
        environment_.preferences->set(kUpdateDismissedKey, availableUpdate_->version);
    }
    publish(availableUpdate_, std::optional<UpdateInfo>(), &AppState::availableUpdateChanged);
}

// Not remembered as dismissed: the next check that is due offers the version again.
void AppState::openUpdate() {
    if (availableUpdate_) {
        if (const std::optional<std::string> address = webURL(availableUpdate_->downloadURL)) {
            environment_.urlOpener->open(*address);
        } else {
            Log::app().error("the update's download address is not a web address");
        }
    }
    publish(availableUpdate_, std::optional<UpdateInfo>(), &AppState::availableUpdateChanged);
}

}  // namespace lexmoor::app
