#pragma once

#include <string>

namespace ferun::crypto {

// An identifier of this computer that stays the same on every start but does not reveal
// the system's own: HMAC-SHA256 under the machine's id of a fixed text, in hexadecimal
// without leading zeros per byte (32 to 64 characters). Throws the registry's exception
// when the machine's id cannot be read.
std::string getMachineID(const std::string& fixedText);

// The fixed text every caller passes (the start-up log and each statistics report): a
// build setting, since changing it changes every computer's identifier.
const std::string& getMachineIDKey();

} // namespace ferun::crypto
