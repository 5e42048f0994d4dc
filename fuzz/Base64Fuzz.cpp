// Connection codes are pasted by players: any text must decode to at most its own length
// and whatever decodes must survive a round trip.
#include "Ferun/Core/Crypto/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = ferun::crypto::decodeBase64(text);
    if (decoded.size() > text.size()) {
        std::abort();
    }
    if (ferun::crypto::decodeBase64(ferun::crypto::encodeBase64(decoded)) != decoded) {
        std::abort();
    }
    return 0;
}
