#pragma once

#include "Ferun/Core/Core.h"
#include "Support/TempDirectory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ferun::test {

// The game runs with the UTF-8 locale the core installs; file extensions are lowered through it.
inline const bool audioTestLocale = (core::Core::setUTF8Locale(), true);

// OpenAL Soft reads its drivers and configuration once per process, at the first call; every
// test is a process of its own, so each picks its output before it makes the audio system.
enum class Output {
    Null,    // a real device that mixes in real time and plays nothing
    None,    // a driver list without a usable backend: no device opens
};

inline void useOutput(Output output, const std::filesystem::path& configuration = "/dev/null")
{
    ::setenv("ALSOFT_CONF", configuration.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", output == Output::Null ? "null" : "no-such-backend", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
}

// A configuration whose wave backend records the mix into a file, as a sound card would play it.
inline void useWaveRecording(const std::filesystem::path& configuration, const std::filesystem::path& recording)
{
    std::ofstream(configuration) << "[general]\ndrivers = wave\nfrequency = 22050\nchannels = mono\n"
                                 << "[wave]\nfile = " << recording.string() << "\n";
    ::setenv("ALSOFT_CONF", configuration.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
}

// The bytes of a 16-bit PCM WAV file; the header may claim other values than the data holds.
inline std::string makeWAV(std::uint16_t channels, std::uint32_t sampleRate, std::uint32_t frames,
                           std::int16_t amplitude = 8000)
{
    const std::uint32_t dataSize = frames * channels * 2u;
    std::string bytes;
    const auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xff));
        }
    };
    const auto put16 = [&bytes](std::uint16_t value) {
        bytes.push_back(static_cast<char>(value & 0xff));
        bytes.push_back(static_cast<char>(value >> 8));
    };
    bytes += "RIFF";
    put32(36 + dataSize);
    bytes += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(channels);
    put32(sampleRate);
    put32(sampleRate * channels * 2u);
    put16(static_cast<std::uint16_t>(channels * 2));
    put16(16);
    bytes += "data";
    put32(dataSize);
    for (std::uint32_t sample = 0; sample < frames * channels; ++sample) {
        // A square wave of 50 frames a period, so the sound is audible and never silent.
        put16(static_cast<std::uint16_t>((sample / channels / 25) % 2 != 0 ? amplitude : -amplitude));
    }
    return bytes;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// An Ogg Vorbis file of a tone made with sox and the Vorbis encoder, as the game's own are.
inline void makeOgg(const std::filesystem::path& path, std::uint32_t channels, std::uint32_t sampleRate,
                    double seconds)
{
    std::filesystem::create_directories(path.parent_path());
    const std::filesystem::path wav = path.string() + ".wav";
    const std::string command = "sox -R -n -r " + std::to_string(sampleRate) + " -c " + std::to_string(channels) +
                                " -b 16 '" + wav.string() + "' synth " + std::to_string(seconds) +
                                " sine 440 vol 0.5 && oggenc -Q -q 0 -o '" + path.string() + "' '" +
                                wav.string() + "'";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("Could not make " + path.string());
    }
    std::filesystem::remove(wav);
}

} // namespace ferun::test
