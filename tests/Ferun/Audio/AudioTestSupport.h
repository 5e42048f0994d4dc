#pragma once

#include "Ferun/Core/Core.h"
#include "Support/TempDirectory.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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

// The mix the wave backend wrote, read back once the device is closed.
class Recording {
public:
    explicit Recording(const std::filesystem::path& path)
    {
        SF_INFO info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (file == nullptr) {
            throw std::runtime_error("Could not read the recording " + path.string());
        }
        samples.resize(static_cast<std::size_t>(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        rate = info.samplerate;
        channels = info.channels;
    }

    double getSeconds() const { return static_cast<double>(samples.size()) / channels / rate; }

    // Loudness (root mean square) of a tenth of a second from a point in seconds.
    double rms(double at) const
    {
        const auto begin = static_cast<std::size_t>(std::max(at, 0.0) * rate) * static_cast<std::size_t>(channels);
        const auto count = static_cast<std::size_t>(rate / 10 * channels);
        double sum = 0.0;
        for (std::size_t index = begin; index < begin + count && index < samples.size(); ++index) {
            sum += static_cast<double>(samples[index]) * samples[index];
        }
        return std::sqrt(sum / static_cast<double>(count));
    }

    // The loudest tenth of a second starting between two points; a loaded machine may start a
    // sound late, so tests look for it in a span.
    double loudest(double from, double to) const
    {
        double result = 0.0;
        for (double at = from; at + 0.1 < to; at += 0.05) {
            result = std::max(result, rms(at));
        }
        return result;
    }

private:
    std::vector<float> samples;
    int rate = 1;
    int channels = 1;
};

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
