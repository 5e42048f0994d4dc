#include "Ferun/Audio/Mixer.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/AuxiliaryEffectSlot.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/Effect.h"
#include "Ferun/Audio/Extensions.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/TickrateLimiter.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace ferun::audio {

namespace {

// Detaches a pooled OpenAL source from whatever it played and returns it to AL_INITIAL, the
// state in which the pool hands it out again.
void rewind(Source& source)
{
    if (source.getID() != -1) {
        const ALuint id = static_cast<ALuint>(source.getID());
        alSourceRewind(id);
        alSourcei(id, AL_BUFFER, 0);
        source.setSourceID(-1);
    }
}

void forget(std::vector<Source*>& sources, Source& source)
{
    const auto entry = std::find(sources.begin(), sources.end(), &source);
    if (entry != sources.end()) {
        *entry = nullptr;
    }
}

void remember(std::vector<Source*>& sources, Source& source)
{
    const auto empty = std::find(sources.begin(), sources.end(), nullptr);
    if (empty != sources.end()) {
        *empty = &source;
    } else {
        sources.push_back(&source);
    }
}

} // namespace

Mixer::Mixer(Audio& audio) : audio(audio)
{
    distanceModels = {{"None", AL_NONE},
                      {"Inverse", AL_INVERSE_DISTANCE},
                      {"InverseClamped", AL_INVERSE_DISTANCE_CLAMPED},
                      {"Linear", AL_LINEAR_DISTANCE},
                      {"LinearClamped", AL_LINEAR_DISTANCE_CLAMPED},
                      {"Exponent", AL_EXPONENT_DISTANCE},
                      {"ExponentClamped", AL_EXPONENT_DISTANCE_CLAMPED}};
    volumes[""] = 1.0f;
    updateOutputDevices();
}

Mixer::~Mixer()
{
    quit();
    // One-shot sources belong to themselves; those still playing are stopped, which destroys
    // them, so none outlives the mixer it refers to.
    for (std::vector<Source*>* sources : {&cachedSources, &streamedSources}) {
        for (std::size_t index = 0; index < sources->size(); ++index) {
            Source* source = (*sources)[index];
            if (source != nullptr && source->isManaged()) {
                source->stop();
            }
        }
    }
}

void Mixer::updateOutputDevices()
{
    outputDevices.clear();
    std::string joined;
    if (const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER)) {
        for (const ALCchar* name = names; *name != '\0'; name += std::char_traits<char>::length(name) + 1) {
            outputDevices.emplace_back(name);
            joined += (joined.empty() ? "" : ", ") + outputDevices.back();
        }
    }
    core::logger.log("Available output devices: " + joined);
}

bool Mixer::openDevice(const std::string& name)
{
    device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    return device != nullptr;
}

bool Mixer::createContext(const int* attributes)
{
    context = alcCreateContext(device, attributes);
    return context != nullptr;
}

void Mixer::initialize()
{
    if (device != nullptr) {
        return;
    }
    if (!openDevice(outputDevice)) {
        FERUN_LOG_WARNING("Could not open audio device \"" + outputDevice + "\".");
        core::logger.log("Opening default device ...");
        outputDevice.clear();
        if (!openDevice("")) {
            // Any device that opens is better than none.
            for (const std::string& name : outputDevices) {
                if (openDevice(name)) {
                    outputDevice = name;
                    break;
                }
            }
            if (device == nullptr) {
                FERUN_LOG_WARNING("Could not open any audio device.");
                return;
            }
        }
    }
    core::logger.log(std::string("OpenAL device: ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
    Extensions::load(device);
    std::vector<int> attributes = getContextAttributes();
    if (!createContext(attributes.data())) {
        if (const ALCenum error = alcGetError(device); error != ALC_NO_ERROR) {
            FERUN_LOG_WARNING("Could not create audio context. " + getALCErrorText(device, error) + ".");
        }
        core::logger.log("Opening default device ...");
        outputDevice.clear();
        alcCloseDevice(device);
        if (!openDevice("")) {
            FERUN_LOG_WARNING("Could not open any audio device.");
            return;
        }
        core::logger.log(std::string("OpenAL device: ") + alcGetString(device, ALC_DEVICE_SPECIFIER));
        if (!createContext(attributes.data())) {
            if (const ALCenum error = alcGetError(device); error != ALC_NO_ERROR) {
                FERUN_LOG_WARNING("Could not create audio context on default device. " +
                                  getALCErrorText(device, error) + ".");
            }
            core::logger.log("Trying null context creation attributes ...");
            if (!createContext(nullptr)) {
                if (const ALCenum error = alcGetError(device); error != ALC_NO_ERROR) {
                    FERUN_LOG_WARNING("Could not create default audio context on default device. " +
                                      getALCErrorText(device, error) + ".");
                }
                quitDevice();
                return;
            }
        }
    }
    if (alcMakeContextCurrent(context) != ALC_TRUE) {
        if (const ALCenum error = alcGetError(device); error != ALC_NO_ERROR) {
            FERUN_LOG_WARNING("Could not make audio context current. " + getALCErrorText(device, error) + ".");
        }
        quitDevice();
        return;
    }
    ++deviceGeneration;
    logDeviceInformation();
    setListenerPosition({0.0f, 0.0f, 0.0f});
    setListenerOrientation({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    setListenerVelocity({0.0f, 0.0f, 0.0f});
    initializeStreamedSources();
    initializeCachedSources();
    initializeFilters();
    initializeAuxiliaryEffectSlots();
    if (!streamingThread.joinable()) {
        streamingThread = std::thread(&Mixer::stream, this);
    }
}

void Mixer::quit()
{
    auxiliaryEffectSlots.clear();
    deleteFilters();
    deleteCachedSourceIDs();
    if (streamingThread.joinable()) {
        {
            std::lock_guard<std::recursive_mutex> lock(streamingMutex);
            stopStreaming = true;
        }
        streamingThread.join();
        stopStreaming = false;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(streamingMutex);
        if (!streamedSourceIDs.empty()) {
            alDeleteSources(static_cast<ALsizei>(streamedSourceIDs.size()), streamedSourceIDs.data());
            streamedSourceIDs.clear();
        }
        for (Source* source : streamedSources) {
            if (source != nullptr) {
                source->detach();
            }
        }
    }
    // The cached sounds' buffers go with the device; deleted now, while their names are still
    // theirs, so no stale name can delete a buffer of the next device.
    if (device != nullptr) {
        audio.getCachedSoundManager().releaseAll();
    }
    quitDevice();
}

void Mixer::quitDevice()
{
    if (alcMakeContextCurrent(nullptr) != ALC_TRUE) {
        FERUN_LOG_WARNING("Could not reset current audio context.");
    }
    if (context != nullptr) {
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device != nullptr) {
        if (alcCloseDevice(device) != ALC_TRUE) {
            FERUN_LOG_WARNING("Could not close audio device.");
        }
        device = nullptr;
    }
}

void Mixer::resetDevice()
{
    if (device == nullptr) {
        return;
    }
    core::logger.log("Resetting audio output device ...");
    if (const auto reset = Extensions::get().alcResetDeviceSOFT) {
        const std::vector<int> attributes = getContextAttributes();
        reset(device, attributes.data());
    }
    logDeviceInformation();
}

std::vector<int> Mixer::getContextAttributes() const
{
    std::vector<int> attributes = {ALC_STEREO_SOURCES, static_cast<int>(maxStreamedSources), ALC_MONO_SOURCES,
                                   static_cast<int>(maxCachedSources)};
    if (hrtf) {
        attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_TRUE});
    }
    attributes.push_back(0);
    return attributes;
}

void Mixer::logDeviceInformation()
{
    if (device == nullptr || context == nullptr) {
        return;
    }
    ALCint size = 0;
    alcGetIntegerv(device, ALC_ATTRIBUTES_SIZE, 1, &size);
    std::vector<ALCint> attributes(static_cast<std::size_t>(std::max(size, 0)));
    if (!attributes.empty()) {
        alcGetIntegerv(device, ALC_ALL_ATTRIBUTES, size, attributes.data());
    }
    for (std::size_t index = 0; index + 1 < attributes.size(); index += 2) {
        const ALCint value = attributes[index + 1];
        const std::string text = std::to_string(value);
        switch (attributes[index]) {
        case ALC_FREQUENCY: core::logger.log("OpenAL frequency: " + text); break;
        case ALC_REFRESH: core::logger.log("OpenAL refresh: " + text); break;
        case ALC_SYNC: core::logger.log("OpenAL sync: " + text); break;
        case ALC_MONO_SOURCES: core::logger.log("OpenAL maximum mono sources: " + text); break;
        case ALC_STEREO_SOURCES: core::logger.log("OpenAL maximum stereo sources: " + text); break;
        case ALC_HRTF_SOFT: core::logger.log("OpenAL HRTF: " + text); break;
        case ALC_MAX_AUXILIARY_SENDS:
            core::logger.log("OpenAL maximum auxiliary sends: " + text);
            maxAuxiliarySends = std::min(maxAuxiliarySends, static_cast<std::uint32_t>(value));
            break;
        default: break;
        }
    }
    const auto text = [](ALenum name) {
        const ALchar* value = alGetString(name);
        return std::string(value != nullptr ? value : "");
    };
    core::logger.log("OpenAL version: " + text(AL_VERSION));
    core::logger.log("OpenAL renderer: " + text(AL_RENDERER));
    core::logger.log("OpenAL vendor: " + text(AL_VENDOR));
    core::logger.log("OpenAL extensions: " + text(AL_EXTENSIONS));
}

void Mixer::setHRTF(bool next)
{
    if (next == hrtf) {
        return;
    }
    hrtf = next;
    resetDevice();
}

void Mixer::setMaxAuxiliarySends(std::uint32_t next)
{
    if (next == maxAuxiliarySends) {
        return;
    }
    if (device == nullptr) {
        maxAuxiliarySends = next;
        return;
    }
    resetEffects();
    maxAuxiliarySends = next;
    resetDevice();
}

void Mixer::setMaxCachedSources(std::uint32_t next)
{
    next = std::min(next, core::limits::maxCachedSources);
    if (next == maxCachedSources) {
        return;
    }
    maxCachedSources = next;
    if (device == nullptr) {
        return;
    }
    deleteFilters();
    deleteCachedSourceIDs();
    resetDevice();
    initializeCachedSources();
    initializeFilters();
}

void Mixer::setOutputDevice(const std::string& next)
{
    if (next == outputDevice) {
        return;
    }
    outputDevice = next;
    if (device == nullptr) {
        return;
    }
    quit();
    initialize();
    audio.getCachedSoundManager().loadAll(core::CPU::getHardwareConcurrency());
    audio.buildResources();
}

float Mixer::findVolume(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(volumeMutex);
    const auto volume = volumes.find(name);
    return volume != volumes.end() ? volume->second : 0.0f;
}

float Mixer::getVolume(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(volumeMutex);
    const auto volume = volumes.find(name);
    if (volume == volumes.end()) {
        FERUN_THROW("Unknown volume name \"" + name + "\".");
    }
    return volume->second;
}

void Mixer::setVolume(float gain, const std::string& name)
{
    std::lock_guard<std::mutex> lock(volumeMutex);
    volumes[name] = gain;
}

void Mixer::setDistanceModel(const std::string& name)
{
    const auto model = distanceModels.find(name);
    if (model == distanceModels.end()) {
        FERUN_THROW("Invalid distance model string \"" + name + "\".");
    }
    alDistanceModel(model->second);
}

float Mixer::getSoundGain(const void* sound) const
{
    std::lock_guard<std::mutex> lock(soundGainMutex);
    const auto gain = soundGains.find(sound);
    return gain != soundGains.end() ? gain->second : 1.0f;
}

void Mixer::deserializeNode(const Node& node)
{
    const std::string& name = getNodeName(node);
    if (name == "distanceModel") {
        setDistanceModel(getNodeText(node));
    } else if (name == "maxDistance") {
        maxDistance = core::toFloat(getNodeText(node));
    } else if (name == "referenceDistance") {
        referenceDistance = core::toFloat(getNodeText(node));
    } else if (name == "rolloffFactor") {
        rolloffFactor = core::toFloat(getNodeText(node));
    } else if (name == "cachedSound" || name == "streamedSound") {
        const std::string soundName = node.second.get<std::string>("<xmlattr>.name");
        const void* sound = nullptr;
        if (name == "cachedSound") {
            sound = audio.getCachedSoundManager().find(soundName);
        } else {
            sound = audio.getStreamedSoundManager().find(soundName);
        }
        if (sound != nullptr) {
            const float gain = core::toFloat(node.second.get<std::string>("<xmlattr>.gain"));
            std::lock_guard<std::mutex> lock(soundGainMutex);
            soundGains[sound] = gain;
        }
    } else {
        FERUN_THROW("Invalid node \"" + name + "\".");
    }
}

void Mixer::resetEffects()
{
    for (const std::unique_ptr<AuxiliaryEffectSlot>& slot : auxiliaryEffectSlots) {
        slot->setEffect(nullptr);
    }
    for (std::vector<Source*>* sources : {&cachedSources, &streamedSources}) {
        for (Source* source : *sources) {
            if (source != nullptr) {
                source->resetEffectSystems();
            }
        }
    }
}

std::uint32_t Mixer::getFilterID(std::int32_t sourceID) const
{
    if (!efxEnabled) {
        return 0;
    }
    const auto filter = sourceIDsToFilterIDs.find(static_cast<std::uint32_t>(sourceID));
    FERUN_ASSERT_MSG(filter != sourceIDsToFilterIDs.end(), "sourceID: " + std::to_string(sourceID));
    return filter->second;
}

AuxiliaryEffectSlot* Mixer::getAuxiliaryEffectSlot(Effect& effect)
{
    for (const std::unique_ptr<AuxiliaryEffectSlot>& slot : auxiliaryEffectSlots) {
        if (slot->getEffect() == &effect) {
            return slot.get();
        }
        if (slot->getEffect() == nullptr) {
            slot->setEffect(&effect);
            return slot.get();
        }
    }
    return nullptr;
}

void Mixer::initializeCachedSources()
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    cachedSourceIDs.assign(maxCachedSources, 0);
    alGetError();
    alGenSources(static_cast<ALsizei>(cachedSourceIDs.size()), cachedSourceIDs.data());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        cachedSourceIDs.clear();
        FERUN_THROW("Could not create sources. " + getALErrorText(error) + ".");
    }
    core::logger.log("Initialized " + std::to_string(cachedSourceIDs.size()) + " cached source IDs.");
}

void Mixer::initializeStreamedSources()
{
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    streamedSourceIDs.assign(maxStreamedSources, 0);
    alGetError();
    alGenSources(static_cast<ALsizei>(streamedSourceIDs.size()), streamedSourceIDs.data());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        streamedSourceIDs.clear();
        FERUN_THROW("Could not create sources. " + getALErrorText(error) + ".");
    }
    core::logger.log("Initialized " + std::to_string(streamedSourceIDs.size()) + " streamed source IDs.");
}

void Mixer::initializeFilters()
{
    if (!efxEnabled) {
        return;
    }
    const Extensions& extensions = Extensions::get();
    filterIDs.assign(streamedSourceIDs.size() + cachedSourceIDs.size(), 0);
    alGetError();
    extensions.alGenFilters(static_cast<ALsizei>(filterIDs.size()), filterIDs.data());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        filterIDs.clear();
        FERUN_THROW("Could not create filters. " + getALErrorText(error) + ".");
    }
    std::size_t filterIndex = 0;
    for (const std::vector<std::uint32_t>* pool : {&streamedSourceIDs, &cachedSourceIDs}) {
        for (const std::uint32_t source : *pool) {
            FERUN_ASSERT(filterIDs[filterIndex]);
            const std::uint32_t filter = filterIDs[filterIndex++];
            extensions.alFilteri(filter, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
            if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
                FERUN_THROW("Could not create band-pass filter. " + getALErrorText(error) + ".");
            }
            sourceIDsToFilterIDs[source] = filter;
        }
    }
    FERUN_ASSERT(filterIndex == filterIDs.size());
    core::logger.log("Initialized " + std::to_string(filterIDs.size()) + " filter IDs.");
}

void Mixer::initializeAuxiliaryEffectSlots()
{
    if (!efxEnabled) {
        return;
    }
    while (auxiliaryEffectSlots.size() < core::limits::maxAuxiliaryEffectSlots) {
        auto slot = std::make_unique<AuxiliaryEffectSlot>();
        if (slot->isFailed()) {
            break;
        }
        auxiliaryEffectSlots.push_back(std::move(slot));
    }
    core::logger.log("Initialized " + std::to_string(auxiliaryEffectSlots.size()) + " auxiliary effect slots.");
}

void Mixer::deleteFilters()
{
    if (!filterIDs.empty()) {
        Extensions::get().alDeleteFilters(static_cast<ALsizei>(filterIDs.size()), filterIDs.data());
    }
    filterIDs.clear();
    sourceIDsToFilterIDs.clear();
}

void Mixer::deleteCachedSourceIDs()
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    if (!cachedSourceIDs.empty()) {
        alDeleteSources(static_cast<ALsizei>(cachedSourceIDs.size()), cachedSourceIDs.data());
        cachedSourceIDs.clear();
    }
    for (Source* source : cachedSources) {
        if (source != nullptr) {
            source->detach();
        }
    }
}

void Mixer::addCachedSource(CachedSource& source)
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    remember(cachedSources, source);
}

void Mixer::addStreamedSource(StreamedSource& source)
{
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    remember(streamedSources, source);
}

void Mixer::removeCachedSource(CachedSource& source)
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    rewind(source);
    forget(cachedSources, source);
}

void Mixer::removeStreamedSource(StreamedSource& source)
{
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    rewind(source);
    forget(streamedSources, source);
}

bool Mixer::updateSourceID(Source& source, const std::vector<std::uint32_t>& pool)
{
    if (source.getID() != -1) {
        return false;
    }
    for (const std::uint32_t id : pool) {
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        if (state == AL_INITIAL) {
            source.setSourceID(static_cast<std::int32_t>(id));
            return true;
        }
    }
    FERUN_ASSERT(source.getID() != -1);
    return false;
}

void Mixer::limitSources(std::vector<Source*>& sources, std::uint32_t limit)
{
    std::size_t registered =
        static_cast<std::size_t>(std::count_if(sources.begin(), sources.end(), [](Source* s) { return s != nullptr; }));
    if (registered <= limit) {
        return;
    }
    std::sort(sources.begin(), sources.end(), [](const Source* a, const Source* b) {
        if (a == nullptr || b == nullptr) {
            return a == nullptr && b != nullptr;
        }
        return a->getDistance() < b->getDistance();
    });
    while (registered > limit && !sources.empty()) {
        Source* farthest = sources.back();
        if (farthest == nullptr) {
            sources.pop_back();
            continue;
        }
        // A source that held an OpenAL source is stopped, and so is a one-shot source, which
        // nobody else could ever stop; any other leaves the registry still playing.
        if (farthest->getID() != -1 || farthest->isManaged()) {
            farthest->stop();
        }
        if (!sources.empty() && sources.back() == farthest) {
            sources.pop_back();
        }
        --registered;
    }
}

void Mixer::releaseStoppedSources(std::vector<Source*>& sources)
{
    for (std::size_t index = 0; index < sources.size(); ++index) {
        Source* source = sources[index];
        if (source == nullptr || source->isStartPending() || source->getID() == -1) {
            continue;
        }
        ALint state = AL_INITIAL;
        alGetSourcei(static_cast<ALuint>(source->getID()), AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) {
            continue;
        }
        if (source->isLooping()) {
            source->play();
        } else {
            source->stop();
        }
    }
}

void Mixer::update(double timeStep)
{
    {
        std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
        if (!cachedSourceIDs.empty()) {
            releaseStoppedSources(cachedSources);
            limitSources(cachedSources, maxCachedSources);
            for (std::size_t index = 0; index < cachedSources.size(); ++index) {
                auto* source = static_cast<CachedSource*>(cachedSources[index]);
                if (source == nullptr) {
                    continue;
                }
                if (updateSourceID(*source, cachedSourceIDs)) {
                    const ALuint id = static_cast<ALuint>(source->getID());
                    alSourcei(id, AL_BUFFER, 0);
                    for (const CachedSound* sound : source->getSounds()) {
                        if (sound->getBuffer() != -1) {
                            const ALuint buffer = static_cast<ALuint>(sound->getBuffer());
                            alSourceQueueBuffers(id, 1, &buffer);
                        }
                    }
                    source->update(0.0);
                } else {
                    source->update(timeStep);
                }
            }
        }
    }
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    if (streamedSourceIDs.empty()) {
        return;
    }
    releaseStoppedSources(streamedSources);
    limitSources(streamedSources, maxStreamedSources);
    for (std::size_t index = 0; index < streamedSources.size(); ++index) {
        auto* source = static_cast<StreamedSource*>(streamedSources[index]);
        if (source == nullptr) {
            continue;
        }
        if (updateSourceID(*source, streamedSourceIDs)) {
            const ALuint id = static_cast<ALuint>(source->getID());
            alSourcei(id, AL_BUFFER, 0);
            source->prepareBuffers();
            source->seek(0.0);
            // Only buffers that received data are queued: an empty one would replay whatever
            // an earlier run of the stream left in it.
            std::vector<ALuint> filled;
            for (const std::uint32_t buffer : source->getBuffers()) {
                if (buffer != 0 && source->stream(buffer)) {
                    filled.push_back(buffer);
                }
            }
            if (!filled.empty()) {
                alSourceQueueBuffers(id, static_cast<ALsizei>(filled.size()), filled.data());
            }
            source->update(0.0);
        } else {
            source->update(timeStep);
        }
    }
}

void Mixer::stopCachedSources(double fadeDuration)
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    for (Source* source : cachedSources) {
        if (source != nullptr) {
            source->stop(fadeDuration);
        }
    }
}

void Mixer::stopStreamedSources(double fadeDuration)
{
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    for (Source* source : streamedSources) {
        if (source != nullptr) {
            source->stop(fadeDuration);
        }
    }
}

void Mixer::setListenerPosition(const core::Vector& position)
{
    listenerPosition = position;
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    for (Source* source : cachedSources) {
        if (source != nullptr) {
            source->updateDistance();
        }
    }
}

void Mixer::setListenerOrientation(const core::Vector& forward, const core::Vector& up)
{
    listenerForward = forward;
    listenerUp = up;
    const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void Mixer::setListenerVelocity(const core::Vector& velocity)
{
    listenerVelocity = velocity;
    alListener3f(AL_VELOCITY, velocity.x, velocity.y, velocity.z);
}

std::uint32_t Mixer::getActiveSourceCount()
{
    std::uint32_t count = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
        count += static_cast<std::uint32_t>(std::count_if(cachedSources.begin(), cachedSources.end(),
                                                          [](Source* s) { return s != nullptr && s->getID() != -1; }));
    }
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    count += static_cast<std::uint32_t>(std::count_if(streamedSources.begin(), streamedSources.end(),
                                                      [](Source* s) { return s != nullptr && s->getID() != -1; }));
    return count;
}

std::vector<Source*> Mixer::getCachedSources()
{
    std::lock_guard<std::recursive_mutex> lock(cachedSourceMutex);
    return cachedSources;
}

std::vector<Source*> Mixer::getStreamedSources()
{
    std::lock_guard<std::recursive_mutex> lock(streamingMutex);
    return streamedSources;
}

void Mixer::stream()
{
    core::TickrateLimiter limiter;
    limiter.setTickrate(30);
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(streamingMutex);
            if (stopStreaming) {
                return;
            }
            for (Source* entry : streamedSources) {
                if (entry == nullptr || entry->getID() == -1) {
                    continue;
                }
                auto* source = static_cast<StreamedSource*>(entry);
                const ALuint id = static_cast<ALuint>(source->getID());
                ALint processed = 0;
                alGetSourcei(id, AL_BUFFERS_PROCESSED, &processed);
                for (ALint index = 0; index < processed; ++index) {
                    ALuint buffer = 0;
                    alSourceUnqueueBuffers(id, 1, &buffer);
                    if (source->stream(buffer)) {
                        alSourceQueueBuffers(id, 1, &buffer);
                    }
                }
            }
        }
        limiter.wait();
    }
}

} // namespace ferun::audio
