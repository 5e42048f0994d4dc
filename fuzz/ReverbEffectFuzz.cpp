#include "Ferun/Audio/ReverbEffect.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

// Reverb files come from mods: any text either gives the reverb's properties or fails with
// one exception, never crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const std::string text(reinterpret_cast<const char*>(data), size);
        const ferun::audio::ReverbEffect::Properties properties = ferun::audio::ReverbEffect::readText(text);
        if (properties.size() > size) {
            __builtin_trap();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
