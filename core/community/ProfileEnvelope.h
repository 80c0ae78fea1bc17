#pragma once

#include "service-client/WireReader.h"

namespace lexmoor {

// The reply of the profile calls: {"profile": ...} around the profile's wire form.
template <wire::Record Profile>
struct ProfileEnvelope {
    Profile profile;

    static ProfileEnvelope decodeWire(const wire::Reader& reader) {
        return ProfileEnvelope{reader.required<Profile>("profile")};
    }
};

}  // namespace lexmoor
