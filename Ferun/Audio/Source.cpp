#include "Ferun/Audio/Source.h"

#include "Ferun/Audio/AuxiliaryEffectSlot.h"
#include "Ferun/Audio/Extensions.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceZone.h"
#include "Ferun/Core/Exception.h"

#include <cmath>

namespace ferun::audio {

Source::Source(Mixer& mixer) : mixer(mixer), position(mixer.getListenerPosition()) {}

Source::~Source() = default;

float Source::getPitch() const { return pitch; }

void Source::setPosition(const core::Vector& next)
{
    position = next;
    positioned = true;
    distance = (position - mixer.getListenerPosition()).getLength();
    applyPosition();
}

void Source::setLooping(bool next) { looping = next; }

void Source::stop()
{
    startPending = false;
    playing = false;
    unregisterFromMixer();
    clock = 0.0;
    fadeInDuration = 0.0;
    fadeOutStart = 0.0;
    fadeOutDuration = 0.0;
    if (managed) {
        delete this;
    }
}

void Source::play(double fadeDuration)
{
    if (getSound() == nullptr || !canPlay() || getEffectiveGain() <= 0.0f) {
        stop();
        return;
    }
    const bool wasManaged = managed;
    managed = false;
    stop();
    managed = wasManaged;
    startPending = true;
    playing = true;
    registerWithMixer();
    fadeInStart = clock;
    fadeInDuration = fadeDuration;
}

void Source::play() { play(0.0); }

void Source::stop(double fadeDuration)
{
    fadeOutStart = clock;
    fadeOutDuration = fadeDuration;
}

void Source::setDirection(const core::Vector& next)
{
    direction = next;
    applyDirection();
}

void Source::setGain(float next)
{
    gain = next;
    updateGain();
}

void Source::setPitch(float next)
{
    pitch = next;
    applyPitch();
}

void Source::setVelocity(const core::Vector& next)
{
    velocity = next;
    applyVelocity();
}

float Source::getEffectiveGain() const
{
    float result = mixer.getVolume("") * mixer.getSoundGain(getSound()) * gain;
    if (!volumeName.empty()) {
        result *= mixer.getVolume(volumeName);
    }
    return result;
}

void Source::setSourceID(std::int32_t next)
{
    id = next;
    directFilter = next != -1 ? mixer.getFilterID(next) : 0;
}

void Source::detach()
{
    setSourceID(-1);
    if (playing) {
        startPending = true;
    }
}

void Source::update(double timeStep)
{
    if (id == -1) {
        return;
    }
    clock += timeStep;
    updateEffectSystems();
    applyPosition();
    applyDirection();
    applyVelocity();
    applyPitch();
    applyLooping();
    applyReferenceDistance();
    applyRolloffFactor();
    applyMaxDistance();
    updatePlayState();
    // The gain comes last: it may stop the source, and a one-shot source with it.
    updateGain();
}

void Source::updateDistance()
{
    if (!positioned) {
        position = mixer.getListenerPosition();
        applyPosition();
    } else {
        distance = (position - mixer.getListenerPosition()).getLength();
    }
}

void Source::resetEffectSystems()
{
    if (id == -1 || !mixer.isEFXEnabled()) {
        return;
    }
    const ALuint source = static_cast<ALuint>(id);
    alSourcei(source, AL_DIRECT_FILTER, AL_FILTER_NULL);
    for (std::uint32_t send = 0; send < mixer.getMaxAuxiliarySends(); ++send) {
        alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, static_cast<ALint>(send), AL_FILTER_NULL);
    }
}

void Source::updateEffectSystems()
{
    if (id == -1 || !mixer.isEFXEnabled() || !playing) {
        return;
    }
    const Extensions& extensions = Extensions::get();
    const ALuint source = static_cast<ALuint>(id);
    float sum = 0.0f;
    float directGain = 0.0f;
    float directGainHF = 0.0f;
    float directGainLF = 0.0f;
    float airAbsorption = 0.0f;
    float roomRolloff = 0.0f;
    std::vector<std::pair<Effect*, ZoneSend*>> sends;
    for (const std::shared_ptr<SourceZone>& zone : zones) {
        const float weight = zone->weight;
        if (weight <= 0.0f) {
            continue;
        }
        sum += weight;
        const ZoneFilter filter = zone->filter != nullptr ? *zone->filter : ZoneFilter{};
        directGain += weight * filter.gain;
        directGainHF += weight * filter.gainHF;
        directGainLF += weight * filter.gainLF;
        airAbsorption += weight * zone->airAbsorptionFactor;
        roomRolloff += weight * zone->roomRolloffFactor;
        sends.insert(sends.end(), zone->sends.begin(), zone->sends.end());
    }
    directGain += 1.0f - sum;
    directGainHF += 1.0f - sum;
    directGainLF += 1.0f - sum;
    ALuint filter = AL_FILTER_NULL;
    if (directGain < 1.0f || directGainHF < 1.0f || directGainLF < 1.0f) {
        FERUN_ASSERT(directFilter);
        extensions.alFilterf(directFilter, AL_BANDPASS_GAIN, directGain);
        extensions.alFilterf(directFilter, AL_BANDPASS_GAINHF, directGainHF);
        extensions.alFilterf(directFilter, AL_BANDPASS_GAINLF, directGainLF);
        filter = directFilter;
    }
    alSourcei(source, AL_DIRECT_FILTER, static_cast<ALint>(filter));
    alSourcef(source, AL_AIR_ABSORPTION_FACTOR, airAbsorption);
    alSourcef(source, AL_ROOM_ROLLOFF_FACTOR, roomRolloff);
    for (std::uint32_t index = 0; index < mixer.getMaxAuxiliarySends(); ++index) {
        AuxiliaryEffectSlot* slot = nullptr;
        if (index < sends.size() && sends[index].first != nullptr && sends[index].second != nullptr) {
            slot = mixer.getAuxiliaryEffectSlot(*sends[index].first);
        }
        if (slot != nullptr) {
            const ZoneSend& send = *sends[index].second;
            const float zoneWeight = send.zone != nullptr ? send.zone->weight : 0.0f;
            extensions.alFilterf(send.filter, AL_BANDPASS_GAIN, zoneWeight * send.gain);
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot->getSlot()),
                       static_cast<ALint>(index), static_cast<ALint>(send.filter));
        } else {
            alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, static_cast<ALint>(index),
                       AL_FILTER_NULL);
        }
    }
}

void Source::applyDirection()
{
    if (id != -1) {
        alSource3f(static_cast<ALuint>(id), AL_DIRECTION, direction.x, direction.y, direction.z);
    }
}

void Source::applyMaxDistance()
{
    if (id != -1) {
        alSourcef(static_cast<ALuint>(id), AL_MAX_DISTANCE, mixer.getMaxDistance());
    }
}

void Source::applyPitch()
{
    if (id != -1) {
        alSourcef(static_cast<ALuint>(id), AL_PITCH, pitch);
    }
}

void Source::updatePlayState()
{
    if (id == -1 || !startPending) {
        return;
    }
    const ALuint source = static_cast<ALuint>(id);
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        ALint queued = 0;
        alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
        if (queued < 1) {
            return;
        }
        alSourcePlay(source);
    }
    startPending = false;
}

void Source::applyPosition()
{
    if (id != -1) {
        alSource3f(static_cast<ALuint>(id), AL_POSITION, position.x, position.y, position.z);
    }
}

void Source::applyReferenceDistance()
{
    if (id != -1) {
        alSourcef(static_cast<ALuint>(id), AL_REFERENCE_DISTANCE, mixer.getReferenceDistance());
    }
}

void Source::applyLooping() {}

void Source::applyRolloffFactor()
{
    if (id != -1) {
        alSourcef(static_cast<ALuint>(id), AL_ROLLOFF_FACTOR, mixer.getRolloffFactor());
    }
}

void Source::applyVelocity()
{
    if (id != -1) {
        alSource3f(static_cast<ALuint>(id), AL_VELOCITY, velocity.x, velocity.y, velocity.z);
    }
}

void Source::updateGain()
{
    if (id == -1) {
        return;
    }
    float faded = getEffectiveGain();
    if (fadeInDuration > 0.0) {
        const double elapsed = clock - fadeInStart;
        if (fadeInDuration > elapsed) {
            faded = static_cast<float>(faded * (1.0 - (fadeInDuration - elapsed) / fadeInDuration));
        } else {
            fadeInDuration = 0.0;
        }
    }
    if (fadeOutDuration > 0.0) {
        faded = static_cast<float>(faded * (1.0 - (clock - fadeOutStart) / fadeOutDuration));
    }
    if (faded <= 0.0f && !startPending && fadeInDuration == 0.0) {
        stop();
        return;
    }
    alSourcef(static_cast<ALuint>(id), AL_GAIN, faded);
}

} // namespace ferun::audio
