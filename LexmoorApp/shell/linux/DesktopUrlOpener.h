#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "shell/UrlOpener.h"

namespace lexmoor::app {

// Opens web addresses, and nothing else, in the desktop's browser. Where the caller wants to
// know whether the browser started (the sign-in page), xdg-open runs as a program of its own
// and its exit status says so: it fails when it finds no browser, which the toolkit's own
// opening never reports. Without xdg-open the toolkit's way is taken (the desktop portal in a
// sandbox, or a browser it knows by name). Lives on the main thread.
class DesktopUrlOpener final : public UrlOpener {
  public:
    DesktopUrlOpener();
    ~DesktopUrlOpener() override;

    bool open(const std::string& url) override;
    void openReporting(const std::string& url, std::function<void(bool started)> finished) override;

  private:
    // Parent of the xdg-open runs not yet finished (it may wait for the browser it started).
    std::unique_ptr<QObject> runs_;
};

}  // namespace lexmoor::app
