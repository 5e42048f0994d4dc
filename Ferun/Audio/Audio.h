#pragma once

#include <memory>

namespace ferun::core {
class BlueprintManager;
}

namespace ferun::audio {

class CachedSoundManager;
class EffectManager;
class Mixer;
class SourceFactory;
class StreamedSoundManager;

// The audio system: the audio blueprints, the cached-sound, streamed-sound and effect
// managers, the source factory and the mixer. One exists for the whole run; it is destroyed
// after the GUI and the scene, which own every source.
class Audio {
public:
    Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio();

    // Turns the loaded cached sounds into OpenAL buffers and frees their samples; without an
    // open device nothing happens.
    void buildResources();

    core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    CachedSoundManager& getCachedSoundManager() const { return *cachedSoundManager; }
    EffectManager& getEffectManager() const { return *effectManager; }
    SourceFactory& getSourceFactory() const { return *sourceFactory; }
    Mixer& getMixer() const { return *mixer; }
    StreamedSoundManager& getStreamedSoundManager() const { return *streamedSoundManager; }

private:
    std::unique_ptr<core::BlueprintManager> blueprintManager;
    std::unique_ptr<CachedSoundManager> cachedSoundManager;
    std::unique_ptr<EffectManager> effectManager;
    std::unique_ptr<SourceFactory> sourceFactory;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<StreamedSoundManager> streamedSoundManager;
};

} // namespace ferun::audio
