#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ferun::audio {

// Reads a whole WAV file into interleaved signed 16-bit samples, on libsndfile. Sound files
// come from mods, so the file must be a RIFF, RIFX or RF64 wave in one of the common sample
// encodings (integer PCM, float, A-law, mu-law, IMA or Microsoft ADPCM), and its header is
// checked against the file's size and the limits before any sample memory is taken.
class WAVReader {
public:
    struct FreeSamples {
        void operator()(std::int16_t* samples) const { std::free(samples); }
    };
    // Allocated with the C allocator, as sound data handed to a C library usually is.
    using Samples = std::unique_ptr<std::int16_t[], FreeSamples>;

    struct Sound {
        // Null when the file has more channels than the mixer plays: the header was read, the
        // samples were not.
        Samples samples;
        std::uint32_t channels = 0;
        std::uint32_t sampleRate = 0;
        std::uint64_t frames = 0;
    };

    // Both throw the engine exception with the reason when the data is not a WAV sound the
    // game can use.
    static Sound read(const std::filesystem::path& path);
    static Sound read(const void* data, std::size_t size);
};

} // namespace ferun::audio
