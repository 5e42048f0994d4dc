#include "Ferun/Audio/CachedSound.h"

#include "Ferun/Audio/Extensions.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"

namespace ferun::audio {

CachedSound::CachedSound(const std::string& name, const std::filesystem::path& path) : Resource(name, path) {}

CachedSound::~CachedSound()
{
    if (buffer != -1) {
        const ALuint name = static_cast<ALuint>(buffer);
        alDeleteBuffers(1, &name);
    }
}

void CachedSound::load()
{
    unload();
    WAVReader::Sound sound;
    try {
        sound = WAVReader::read(getPath());
    } catch (const std::exception&) {
        FERUN_THROW("Could not load from file \"" + getPath().string() + "\".");
    }
    channels = sound.channels;
    sampleRate = sound.sampleRate;
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    duration = static_cast<double>(sound.frames) / sampleRate;
    if (!sound.samples) {
        FERUN_LOG_WARNING("\"" + getPath().string() + "\" has " + std::to_string(channels) +
                          " channels; only mono and stereo sounds are played.");
        sampleCount = 0;
    } else {
        samples = std::move(sound.samples);
        // At most maxCachedSoundSize / 2 samples: the reader checked the size.
        sampleCount = static_cast<std::uint32_t>(channels * sound.frames);
    }
    updateLastWriteTime();
    loaded = true;
}

void CachedSound::unload()
{
    // The sample count stays: it tells sources whether the built buffer holds anything.
    samples.reset();
    loaded = false;
}

void CachedSound::build()
{
    if (!loaded) {
        return;
    }
    release();
    if (sampleCount > 0) {
        alGetError();
        ALuint name = 0;
        alGenBuffers(1, &name);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            FERUN_THROW("Could not create buffer. " + getALErrorText(error) + ".");
        }
        buffer = static_cast<std::int32_t>(name);
        alBufferData(name, format, samples.get(), static_cast<ALsizei>(sampleCount * sizeof(std::int16_t)),
                     static_cast<ALsizei>(sampleRate));
    }
    built = true;
}

void CachedSound::release()
{
    if (buffer != -1) {
        const ALuint name = static_cast<ALuint>(buffer);
        alDeleteBuffers(1, &name);
        buffer = -1;
    }
    built = false;
}

} // namespace ferun::audio
