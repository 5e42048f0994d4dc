#include "Ferun/Audio/CachedSource.h"

#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/Extensions.h"
#include "Ferun/Audio/Mixer.h"

#include <algorithm>

namespace ferun::audio {

CachedSource::CachedSource(Mixer& mixer) : Source(mixer) {}

CachedSource::~CachedSource()
{
    managed = false;
    stop();
    sounds.clear();
}

double CachedSource::getDuration() const { return sounds.empty() ? 0.0 : sounds.front()->getDuration(); }

const void* CachedSource::getSound() const { return sounds.empty() ? nullptr : sounds.front(); }

double CachedSource::getOffset()
{
    if (id == -1) {
        return 0.0;
    }
    ALfloat offset = 0.0f;
    alGetSourcef(static_cast<ALuint>(id), AL_SEC_OFFSET, &offset);
    return offset;
}

void CachedSource::seek(double) {}

void CachedSource::registerWithMixer()
{
    mixer.addCachedSource(*this);
    updateDistance();
}

void CachedSource::unregisterFromMixer() { mixer.removeCachedSource(*this); }

void CachedSource::applyLooping()
{
    if (id != -1) {
        alSourcei(static_cast<ALuint>(id), AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    }
}

void CachedSource::setSound(CachedSound* sound)
{
    sounds.clear();
    if (sound != nullptr) {
        sounds.push_back(sound);
    }
}

void CachedSource::queueSound(CachedSound& sound) { sounds.push_back(&sound); }

bool CachedSource::canPlay() const
{
    // A sound with more channels than the mixer plays has no samples and no buffer.
    return std::any_of(sounds.begin(), sounds.end(), [](const CachedSound* sound) { return sound->isAudible(); });
}

} // namespace ferun::audio
