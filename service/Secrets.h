#pragma once

#include <string>

namespace lexmoor::service {

// 32 bytes from the system's cryptographic generator as unpadded base64url (43 characters):
// bearer tokens and device codes. Throws LexmoorError::unsupported when no randomness can be
// had.
std::string randomToken();

// Eight letters of "BCDFGHJKLMNPQRSTVWXZ" as "XXXX-XXXX": no vowels, so no word is spelt, and
// no letters that read like digits.
std::string randomUserCode();

}  // namespace lexmoor::service
