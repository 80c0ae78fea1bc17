#include "tracking/linux/XScreenSaverIdleProvider.h"

#include <xcb/screensaver.h>

#include "model/Log.h"
#include "tracking/linux/XcbSupport.h"

namespace lexmoor {

struct XScreenSaverIdleProvider::Connection {
    xcb::Display display;
};

XScreenSaverIdleProvider::XScreenSaverIdleProvider(std::optional<std::string> display)
    : display_(std::move(display)) {}

XScreenSaverIdleProvider::~XScreenSaverIdleProvider() = default;

double XScreenSaverIdleProvider::secondsSinceLastInput() const {
    std::lock_guard lock(mutex_);
    if (unavailable_) {
        return secondsSinceMade();
    }
    if (!connection_) {
        std::string why;
        auto display = xcb::connect(display_, why);
        if (!display) {
            markUnavailable(why);
            return secondsSinceMade();
        }
        const auto* extension =
            xcb_get_extension_data(display->connection.get(), &xcb_screensaver_id);
        if (extension == nullptr || extension->present == 0) {
            markUnavailable("the X server has no MIT-SCREEN-SAVER extension");
            return secondsSinceMade();
        }
        connection_ = std::make_unique<Connection>(Connection{.display = std::move(*display)});
    }
    xcb_connection_t* const c = connection_->display.connection.get();
    const auto cookie = xcb_screensaver_query_info(c, connection_->display.root);
    const xcb::Reply<xcb_screensaver_query_info_reply_t> reply(
        xcb_screensaver_query_info_reply(c, cookie, nullptr));
    if (!reply) {
        markUnavailable("the connection to the X display was lost");
        return secondsSinceMade();
    }
    return static_cast<double>(reply->ms_since_user_input) / 1000.0;
}

double XScreenSaverIdleProvider::secondsSinceMade() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - madeAt_).count();
}

void XScreenSaverIdleProvider::markUnavailable(const std::string& why) const {
    unavailable_ = true;
    connection_.reset();
    Log::tracking().notice("Idle time unavailable: " + why + "; counting from the start instead");
}

}  // namespace lexmoor
