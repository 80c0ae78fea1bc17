#include "service-client/InstallationIdentity.h"

#include "model/Uuid.h"

namespace lexmoor {

std::string InstallationIdentity::installationID() {
    if (auto stored = store_->string(kKey); stored && isUUIDString(*stored)) {
        // The identifier is the UUID, whose text is upper case; the stored text stays as it is.
        for (char& c : *stored) {
            if (c >= 'a' && c <= 'f') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        return *stored;
    }
    std::string made = makeUUIDString();
    store_->set(made, kKey);
    return made;
}

}  // namespace lexmoor
