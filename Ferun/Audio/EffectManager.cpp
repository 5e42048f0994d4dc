#include "Ferun/Audio/EffectManager.h"

#include "Ferun/Audio/EffectResourceFactory.h"

namespace ferun::audio {

EffectManager::EffectManager() : ResourceManager(std::make_unique<EffectResourceFactory>())
{
    fileExtensions.insert(".xml");
}

} // namespace ferun::audio
