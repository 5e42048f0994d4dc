#include "Ferun/Audio/WAVReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

std::optional<ferun::audio::WAVReader::Sound> readFrom(const std::filesystem::path* path, const std::uint8_t* data,
                                                       std::size_t size)
{
    try {
        return path ? ferun::audio::WAVReader::read(*path) : ferun::audio::WAVReader::read(data, size);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Cached sounds come from mods: any bytes either decode into at most the samples the limits
// allow or fail with the engine exception, never crash or allocate what a header claims. The
// game reads them from files, with the decoder's own reads and seeks; the same bytes read from
// memory go through ours, which must give the same sound or the same refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        // Writing a file per run dominates: memory-backed when the machine has such a folder.
        const std::filesystem::path folder =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return folder / ("WAVReaderFuzz-" + std::to_string(getpid()) + ".wav");
    }();
    const std::optional<ferun::audio::WAVReader::Sound> fromMemory = readFrom(nullptr, data, size);
    if (fromMemory && fromMemory->samples && (fromMemory->channels == 0 || fromMemory->channels > 2)) {
        __builtin_trap();
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::optional<ferun::audio::WAVReader::Sound> fromFile = readFrom(&file, nullptr, 0);
    if (fromMemory.has_value() != fromFile.has_value()) {
        __builtin_trap();
    }
    if (fromMemory) {
        if (fromMemory->channels != fromFile->channels || fromMemory->sampleRate != fromFile->sampleRate ||
            fromMemory->frames != fromFile->frames || !fromMemory->samples != !fromFile->samples) {
            __builtin_trap();
        }
        if (fromMemory->samples &&
            std::memcmp(fromMemory->samples.get(), fromFile->samples.get(),
                        static_cast<std::size_t>(fromMemory->frames * fromMemory->channels * sizeof(std::int16_t))) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
