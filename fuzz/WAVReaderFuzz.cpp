#include "Ferun/Audio/WAVReader.h"

#include <cstddef>
#include <cstdint>
#include <exception>

// Cached sounds come from mods: any bytes either decode into at most the samples the limits
// allow or fail with the engine exception, never crash or allocate what a header claims.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const ferun::audio::WAVReader::Sound sound = ferun::audio::WAVReader::read(data, size);
        if (sound.samples && (sound.channels == 0 || sound.channels > 2)) {
            __builtin_trap();
        }
    } catch (const std::exception&) {
    }
    return 0;
}
