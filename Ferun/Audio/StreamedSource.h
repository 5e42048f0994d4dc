#pragma once

#include "Ferun/Audio/Source.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

struct OggVorbis_File;

namespace ferun::audio {

class StreamedSound;

// A source that decodes one Ogg Vorbis file while it plays, through a small ring of OpenAL
// buffers that the mixer queues and its streaming thread refills. Looping is a restart: the
// mixer plays a looping stream again from the beginning when it has run out.
//
// The stream mutex guards the decoder, the file and the buffers; it is always taken after the
// mixer's streaming mutex, never before.
class StreamedSource : public Source {
public:
    static constexpr std::uint32_t framesPerBuffer = 16384;

    explicit StreamedSource(Mixer& mixer);
    ~StreamedSource() override;

    double getDuration() const override { return totalTime; }
    const void* getSound() const override { return sound; }
    // Seconds played: what was decoded, less what the queued buffers hold, plus the OpenAL
    // offset into the queue. The last buffer of a file is short, so each buffer counts with
    // what it holds.
    double getOffset() override;
    // Moves the decoder to a time in seconds.
    void seek(double position) override;
    void registerWithMixer() override;
    void unregisterFromMixer() override;

    // Binds the sound and opens its stream; with no open device nothing happens. A file that
    // cannot be opened or decoded is logged and the source stays silent.
    void setSound(StreamedSound* next);
    // Makes the ring anew when the mixer's device changed since it was made, as buffers end with
    // their device; called by the mixer before the first fill on a newly lent OpenAL source.
    void prepareBuffers();
    // Fills the buffer with the next part of the stream; false at its end or without a stream.
    bool stream(std::uint32_t buffer);
    // The immediate stop, then closes the stream and deletes the buffers.
    void close();

    const std::vector<std::uint32_t>& getBuffers() const { return buffers; }
    std::uint32_t getBufferSize() const { return bufferSize; }
    double getBufferDuration() const { return bufferDuration; }
    std::int32_t getFormat() const { return format; }
    bool isOpen() const;

protected:
    bool canPlay() const override;

private:
    struct Decoder;

    // Generates the ring's buffers on the current device; called under the stream mutex.
    void makeBuffers(std::uint32_t count);

    std::int32_t bitsPerSample = 0;
    double bufferDuration = 0.0;
    std::uint32_t bufferSize = 0;
    std::vector<std::uint32_t> buffers;
    // Seconds of sound each buffer of the ring holds; 0 for one that is not queued.
    std::vector<double> bufferTimes;
    // The mixer's device generation the buffers were made under.
    std::uint32_t bufferGeneration = 0;
    double totalTime = 0.0;
    std::int32_t format = 0;
    std::uint32_t sampleRate = 0;
    mutable std::mutex streamMutex;
    StreamedSound* sound = nullptr;
    std::unique_ptr<Decoder> decoder;
    // Reused by every refill, so the streaming thread does not allocate.
    std::vector<char> scratch;
};

} // namespace ferun::audio
