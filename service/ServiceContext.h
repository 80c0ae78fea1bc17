#pragma once

#include <optional>
#include <string>

#include "BuildConfig.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "store/Database.h"

namespace lexmoor::service {

// What the service is started with, besides its database and clock.
struct ServiceConfiguration {
    // What GET "/v1/app/latest" names as the latest version: by default the version built
    // beside it, so an app signed in to the local stand-in is not offered an update that does
    // not exist.
    std::string latestVersion = build::kShortVersion;
    // Release notes for that version; empty reads as none on the client.
    std::string latestNotes;
    // Where that version is downloaded from, sent exactly as given (absolute, or relative to
    // the service's address, or anything a client must refuse). When absent, the service's
    // own "/download/quorvane-<version>.tar.gz".
    std::optional<std::string> latestDownloadURL;
};

// What a handler works with. Handlers run one at a time (the service holds one lock around
// each), so a handler's reads and writes never interleave with another's.
struct ServiceContext {
    Database& database;
    const DateProviding& clock;
    const ServiceConfiguration& configuration;
    // "http://127.0.0.1:<port>", where the service answers.
    std::string baseURL;

    Date now() const { return clock.now(); }
};

}  // namespace lexmoor::service
