#include "Ferun/Audio/Audio.h"

#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/EffectManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Logger.h"

namespace ferun::audio {

Audio::Audio()
{
    blueprintManager = std::make_unique<core::BlueprintManager>();
    cachedSoundManager = std::make_unique<CachedSoundManager>();
    streamedSoundManager = std::make_unique<StreamedSoundManager>();
    effectManager = std::make_unique<EffectManager>();
    sourceFactory = std::make_unique<SourceFactory>(*this);
    mixer = std::make_unique<Mixer>(*this);
}

Audio::~Audio()
{
    // The mixer first: it stops the streaming thread and closes the device before the sounds
    // and effects that sources used go away.
    mixer.reset();
    sourceFactory.reset();
    effectManager.reset();
    streamedSoundManager.reset();
    cachedSoundManager.reset();
    blueprintManager.reset();
}

void Audio::buildResources()
{
    if (!mixer->isOpen()) {
        return;
    }
    core::logger.log("Building audio resources ...");
    cachedSoundManager->buildAll(1);
    cachedSoundManager->unloadAll(core::CPU::getHardwareConcurrency());
}

} // namespace ferun::audio
