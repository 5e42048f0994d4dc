#include "Ferun/Audio/CachedSoundManager.h"

#include "Ferun/Core/GenericResourceFactory.h"

namespace ferun::audio {

CachedSoundManager::CachedSoundManager()
    : ResourceManager(std::make_unique<core::GenericResourceFactory<CachedSound>>())
{
    fileExtensions.insert(".wav");
}

} // namespace ferun::audio
