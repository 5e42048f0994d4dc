#pragma once

#include "Ferun/Audio/AudioListener.h"
#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Vector.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace ferun::audio {

class Audio;
class AuxiliaryEffectSlot;
class CachedSource;
class Effect;
class Source;
class StreamedSource;

// The audio system's one connection to the sound hardware: the OpenAL device and context, the
// pools of OpenAL sources that sources borrow (nearest to the listener first), the named
// volumes, the per-sound gains and distances of the "Mixer" blueprint, and the streaming
// thread that refills streamed sources 30 times a second.
//
// Without a device everything still works and is silent: setters store their values, sources
// register, and the update does nothing.
class Mixer : public core::Blueprintable, public AudioListener {
public:
    explicit Mixer(Audio& audio);
    ~Mixer() override;

    // Lists the output devices the library offers and logs them.
    void updateOutputDevices();
    // Opens the configured device, else the default device, else none.
    void initialize();
    // Closes everything; registered sources stay registered without OpenAL sources.
    void quit();
    void quitDevice();
    void resetDevice();
    std::vector<int> getContextAttributes() const;
    void logDeviceInformation();

    void setHRTF(bool next);
    void setMaxAuxiliarySends(std::uint32_t next);
    void setMaxCachedSources(std::uint32_t next);
    // Stores the name; with a device open, reopens on it and rebuilds the cached sounds.
    void setOutputDevice(const std::string& next);

    // The gain of a named volume; "" is the master volume. Unknown names throw.
    float getVolume(const std::string& name) const;
    // The same without throwing: 0 for a volume never set, on which nothing is heard.
    float findVolume(const std::string& name) const;
    void setVolume(float gain, const std::string& name);
    void setDistanceModel(const std::string& name);
    float getSoundGain(const void* sound) const;

    void deserializeNode(const Node& node) override;

    void resetEffects();
    std::uint32_t getFilterID(std::int32_t sourceID) const;
    AuxiliaryEffectSlot* getAuxiliaryEffectSlot(Effect& effect);

    // Registration, called by the sources.
    void addCachedSource(CachedSource& source);
    void addStreamedSource(StreamedSource& source);
    void removeCachedSource(CachedSource& source);
    void removeStreamedSource(StreamedSource& source);

    // Once per frame on the main thread.
    void update(double timeStep);
    void stopCachedSources(double fadeDuration);
    void stopStreamedSources(double fadeDuration);

    void setListenerPosition(const core::Vector& position) override;
    void setListenerOrientation(const core::Vector& forward, const core::Vector& up) override;
    void setListenerVelocity(const core::Vector& velocity) override;

    std::uint32_t getActiveSourceCount();

    bool isOpen() const { return device != nullptr; }
    // Counts the devices opened. OpenAL buffers end with the device they were made on, so a
    // buffer made under another count is gone.
    std::uint32_t getDeviceGeneration() const { return deviceGeneration; }
    bool isStreaming() const { return streamingThread.joinable(); }
    bool isEFXEnabled() const { return efxEnabled; }
    const std::string& getOutputDevice() const { return outputDevice; }
    const std::vector<std::string>& getOutputDevices() const { return outputDevices; }
    const core::Vector& getListenerPosition() const { return listenerPosition; }
    const core::Vector& getListenerForward() const { return listenerForward; }
    const core::Vector& getListenerUp() const { return listenerUp; }
    std::uint32_t getMaxAuxiliarySends() const { return maxAuxiliarySends; }
    std::uint32_t getMaxCachedSources() const { return maxCachedSources; }
    std::uint32_t getMaxStreamedSources() const { return maxStreamedSources; }
    float getMaxDistance() const { return maxDistance; }
    float getReferenceDistance() const { return referenceDistance; }
    float getRolloffFactor() const { return rolloffFactor; }
    bool getHRTF() const { return hrtf; }
    std::size_t getCachedPoolSize() const { return cachedSourceIDs.size(); }
    std::size_t getStreamedPoolSize() const { return streamedSourceIDs.size(); }
    // The registries, for the statistics and the tests; entries may be null.
    std::vector<Source*> getCachedSources();
    std::vector<Source*> getStreamedSources();

    // Steps of the update, for one registry.
    static bool updateSourceID(Source& source, const std::vector<std::uint32_t>& pool);
    static void limitSources(std::vector<Source*>& sources, std::uint32_t limit);
    static void releaseStoppedSources(std::vector<Source*>& sources);

private:
    void initializeCachedSources();
    void initializeStreamedSources();
    void initializeFilters();
    void initializeAuxiliaryEffectSlots();
    void deleteFilters();
    void deleteCachedSourceIDs();
    bool openDevice(const std::string& name);
    bool createContext(const int* attributes);
    void stream();

    Audio& audio;
    std::vector<std::unique_ptr<AuxiliaryEffectSlot>> auxiliaryEffectSlots;
    std::vector<std::string> outputDevices;
    std::vector<std::uint32_t> cachedSourceIDs;
    std::vector<Source*> cachedSources;
    std::recursive_mutex cachedSourceMutex;
    std::unordered_map<std::string, int> distanceModels;
    bool stopStreaming = false;
    bool efxEnabled = false;
    bool hrtf = false;
    std::vector<std::uint32_t> filterIDs;
    std::unordered_map<std::uint32_t, std::uint32_t> sourceIDsToFilterIDs;
    mutable std::mutex soundGainMutex;
    std::unordered_map<const void*, float> soundGains;
    core::Vector listenerForward{0.0f, 0.0f, 0.0f, 1.0f};
    core::Vector listenerPosition{0.0f, 0.0f, 0.0f, 1.0f};
    core::Vector listenerUp{0.0f, 0.0f, 0.0f, 1.0f};
    core::Vector listenerVelocity{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t maxAuxiliarySends = 4;
    std::uint32_t maxCachedSources = 240;
    std::atomic<std::uint32_t> deviceGeneration = 0;
    std::atomic<float> maxDistance = 10.0f;
    std::uint32_t maxStreamedSources = 16;
    ALCcontext_struct* context = nullptr;
    ALCdevice_struct* device = nullptr;
    std::string outputDevice;
    std::atomic<float> referenceDistance = 1.0f;
    std::atomic<float> rolloffFactor = 1.0f;
    std::recursive_mutex streamingMutex;
    std::thread streamingThread;
    std::vector<std::uint32_t> streamedSourceIDs;
    std::vector<Source*> streamedSources;
    mutable std::mutex volumeMutex;
    std::unordered_map<std::string, float> volumes;
};

} // namespace ferun::audio
