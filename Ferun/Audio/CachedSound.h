#pragma once

#include "Ferun/Audio/WAVReader.h"
#include "Ferun/Core/Resource.h"

#include <cstdint>

namespace ferun::audio {

// A short sound (an interface click, a footstep) decoded whole from a WAV file while the game
// loads and handed to OpenAL as one 16-bit buffer when it is built; any number of cached
// sources play one buffer at once. The decoded samples are freed once the buffer exists and
// read again when the output device changes.
class CachedSound : public core::Resource {
public:
    CachedSound(const std::string& name, const std::filesystem::path& path);
    ~CachedSound() override;

    // Decodes the file. A file the reader refuses throws; one with more than two channels is
    // logged and loads as a silent sound, which gets no buffer and plays nothing.
    void load() override;
    void unload() override;
    // Makes the OpenAL buffer from the samples; nothing happens before load.
    void build() override;
    // Deletes the buffer.
    void release() override;

    // The OpenAL buffer, -1 while there is none.
    std::int32_t getBuffer() const { return buffer; }
    std::uint32_t getChannels() const { return channels; }
    std::uint32_t getSampleRate() const { return sampleRate; }
    double getDuration() const { return duration; }
    std::int32_t getFormat() const { return format; }
    // channels x frames of the last load; 0 for a silent sound. The buffer takes twice as many bytes.
    std::uint32_t getSampleCount() const { return sampleCount; }
    const std::int16_t* getSamples() const { return samples.get(); }
    // Whether the sound has samples to play (decoded now, or in its buffer).
    bool isAudible() const { return sampleCount > 0; }

private:
    std::int32_t buffer = -1;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    double duration = 0.0;
    std::int32_t format = 0;
    WAVReader::Samples samples;
    std::uint32_t sampleCount = 0;
};

} // namespace ferun::audio
