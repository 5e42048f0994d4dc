#include "Ferun/Core/MachineIdentifier.h"

#include "Ferun/Core/Crypto/HMACSHA256.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Registry.h"

#ifndef FERUN_MACHINE_ID_KEY
#error "FERUN_MACHINE_ID_KEY is set by the build (Ferun/Core/CMakeLists.txt)."
#endif

namespace ferun::crypto {

std::string getMachineID(const std::string& fixedText)
{
    // The machine's id is the key and the fixed text the message.
    const std::string machineGuid = core::Registry::get(core::Registry::localMachine, "", "machine-id");
    const HMACSHA256 digest(machineGuid, fixedText);
    return core::toHexString(HMACSHA256::getBytes(digest.getValue()));
}

const std::string& getMachineIDKey()
{
    static const std::string key = FERUN_MACHINE_ID_KEY;
    return key;
}

} // namespace ferun::crypto
