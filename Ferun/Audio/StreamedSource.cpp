#include "Ferun/Audio/StreamedSource.h"

#include "Ferun/Audio/Extensions.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/SystemErrorInterpreter.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

namespace ferun::audio {

namespace limits = core::limits;

struct StreamedSource::Decoder {
    OggVorbis_File file = {};
    // Set once the decoder owns the file and must be cleared.
    bool open = false;
};

StreamedSource::StreamedSource(Mixer& mixer) : Source(mixer), decoder(std::make_unique<Decoder>()) {}

StreamedSource::~StreamedSource()
{
    managed = false;
    close();
    buffers.clear();
}

bool StreamedSource::isOpen() const
{
    std::lock_guard<std::mutex> lock(streamMutex);
    return decoder->open;
}

bool StreamedSource::canPlay() const { return isOpen(); }

void StreamedSource::registerWithMixer()
{
    mixer.addStreamedSource(*this);
    updateDistance();
}

void StreamedSource::unregisterFromMixer() { mixer.removeStreamedSource(*this); }

void StreamedSource::setSound(StreamedSound* next)
{
    if (!mixer.isOpen()) {
        return;
    }
    if (sound != nullptr) {
        FERUN_ASSERT(!isManaged());
        close();
    }
    std::lock_guard<std::mutex> lock(streamMutex);
    sound = next;
    if (sound == nullptr) {
        return;
    }
    const std::string path = sound->getPath().string();
    std::FILE* file = std::fopen(sound->getPath().c_str(), "rb");
    if (file == nullptr) {
        FERUN_LOG_WARNING("fopen failed for \"" + path + "\": " + core::SystemErrorInterpreter::getLastErrorMessage());
        return;
    }
    if (const int result = ov_open_callbacks(file, &decoder->file, nullptr, 0, OV_CALLBACKS_DEFAULT); result < 0) {
        // The decoder does not take the file when it fails.
        std::fclose(file);
        FERUN_LOG_WARNING("ov_open_callbacks failed for \"" + path + "\": " + std::to_string(result));
        return;
    }
    decoder->open = true;
    const vorbis_info* information = ov_info(&decoder->file, -1);
    if (information == nullptr) {
        FERUN_LOG_WARNING("ov_info failed.");
        ov_clear(&decoder->file);
        decoder->open = false;
        return;
    }
    // Files come from mods: only mono and stereo at a sane rate reach OpenAL.
    if (information->channels < 1 || information->channels > static_cast<int>(limits::maxSoundChannels) ||
        information->rate < static_cast<long>(limits::minSoundSampleRate) ||
        information->rate > static_cast<long>(limits::maxSoundSampleRate)) {
        FERUN_LOG_WARNING("\"" + path + "\" has " + std::to_string(information->channels) + " channels at " +
                          std::to_string(information->rate) + " Hz; only mono and stereo sounds from " +
                          std::to_string(limits::minSoundSampleRate) + " to " +
                          std::to_string(limits::maxSoundSampleRate) + " Hz are played.");
        ov_clear(&decoder->file);
        decoder->open = false;
        return;
    }
    const auto channels = static_cast<std::uint32_t>(information->channels);
    sampleRate = static_cast<std::uint32_t>(information->rate);
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    bitsPerSample = 16;

    const std::uint32_t count =
        std::clamp<std::uint32_t>(sampleRate * 4 / 44100, limits::minStreamBuffers, limits::maxStreamBuffers);
    makeBuffers(count);
    bufferSize = channels * 2 * framesPerBuffer;
    bufferDuration = static_cast<double>(framesPerBuffer) / sampleRate;
    scratch.assign(bufferSize, 0);

    totalTime = ov_time_total(&decoder->file, -1);
    if (totalTime == OV_EINVAL) {
        char value[64];
        std::snprintf(value, sizeof(value), "%.6f", totalTime);
        FERUN_LOG_WARNING("ov_time_total failed for \"" + path + "\": " + value);
    }
}

void StreamedSource::makeBuffers(std::uint32_t count)
{
    buffers.assign(count, 0);
    alGetError();
    alGenBuffers(static_cast<ALsizei>(count), buffers.data());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        buffers.assign(count, 0);
        FERUN_THROW("Could not create buffers. " + getALErrorText(error) + ".");
    }
    bufferTimes.assign(count, 0.0);
    bufferGeneration = mixer.getDeviceGeneration();
}

void StreamedSource::prepareBuffers()
{
    std::lock_guard<std::mutex> lock(streamMutex);
    if (decoder->open && bufferGeneration != mixer.getDeviceGeneration()) {
        // The old names died with their device and may already name buffers of the new one:
        // they are forgotten, never deleted.
        makeBuffers(static_cast<std::uint32_t>(buffers.size()));
    }
}

bool StreamedSource::stream(std::uint32_t buffer)
{
    std::lock_guard<std::mutex> lock(streamMutex);
    if (sound == nullptr || !decoder->open) {
        return false;
    }
    std::uint32_t filled = 0;
    std::uint32_t errors = 0;
    while (filled < bufferSize) {
        int section = 0;
        const long result =
            ov_read(&decoder->file, scratch.data() + filled, static_cast<int>(bufferSize - filled), 0, 2, 1, &section);
        if (result > 0) {
            filled += static_cast<std::uint32_t>(result);
            errors = 0;
        } else if (result == 0) {
            break;
        } else {
            FERUN_LOG_WARNING("ov_read failed for \"" + sound->getPath().string() + "\": " + std::to_string(result));
            // A damaged file can fail for ever without moving on; the stream ends instead of
            // spinning under the mixer's streaming lock.
            if (++errors >= limits::maxConsecutiveDecodeErrors) {
                break;
            }
        }
    }
    // The buffer was unqueued to be filled: it counts with what it holds now, if it is queued
    // again, and with nothing otherwise.
    const auto slot = std::find(buffers.begin(), buffers.end(), buffer);
    if (slot != buffers.end()) {
        bufferTimes[static_cast<std::size_t>(slot - buffers.begin())] = bufferDuration * filled / bufferSize;
    }
    if (filled == 0) {
        return false;
    }
    alBufferData(buffer, format, scratch.data(), static_cast<ALsizei>(filled), static_cast<ALsizei>(sampleRate));
    return true;
}

double StreamedSource::getOffset()
{
    if (id == -1) {
        return 0.0;
    }
    std::lock_guard<std::mutex> lock(streamMutex);
    if (!decoder->open) {
        return 0.0;
    }
    ALfloat offset = 0.0f;
    alGetSourcef(static_cast<ALuint>(id), AL_SEC_OFFSET, &offset);
    double queued = 0.0;
    for (const double time : bufferTimes) {
        queued += time;
    }
    return ov_time_tell(&decoder->file) - queued + offset;
}

void StreamedSource::seek(double position)
{
    std::lock_guard<std::mutex> lock(streamMutex);
    if (sound == nullptr || !decoder->open) {
        return;
    }
    if (const int result = ov_time_seek(&decoder->file, position); result != 0) {
        FERUN_LOG_WARNING("ov_time_seek failed for \"" + sound->getPath().string() + "\": " + std::to_string(result));
    }
}

void StreamedSource::close()
{
    Source::stop();
    std::lock_guard<std::mutex> lock(streamMutex);
    if (decoder->open) {
        if (ov_clear(&decoder->file) != 0) {
            FERUN_LOG_WARNING("ov_clear failed.");
        }
        decoder->open = false;
    }
    if (!buffers.empty() && buffers.front() != 0 && mixer.isOpen() &&
        bufferGeneration == mixer.getDeviceGeneration()) {
        alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    }
    std::fill(buffers.begin(), buffers.end(), 0);
    std::fill(bufferTimes.begin(), bufferTimes.end(), 0.0);
}

} // namespace ferun::audio
