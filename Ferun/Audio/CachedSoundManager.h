#pragma once

#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Core/ResourceManager.h"

namespace ferun::audio {

// The cached sounds (".wav" files) of every data directory, by name: the
// file's path below its folder without the extension ("Interface/Press").
class CachedSoundManager : public core::ResourceManager<CachedSound> {
public:
    CachedSoundManager();
};

} // namespace ferun::audio
