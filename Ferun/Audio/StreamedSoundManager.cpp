#include "Ferun/Audio/StreamedSoundManager.h"

#include "Ferun/Core/GenericResourceFactory.h"

namespace ferun::audio {

StreamedSoundManager::StreamedSoundManager()
    : ResourceManager(std::make_unique<core::GenericResourceFactory<StreamedSound>>())
{
    fileExtensions.insert(".ogg");
}

} // namespace ferun::audio
