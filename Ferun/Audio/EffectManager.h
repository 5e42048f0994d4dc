#pragma once

#include "Ferun/Audio/Effect.h"
#include "Ferun/Core/ResourceManager.h"

namespace ferun::audio {

// The audio effects (".xml" files of the effect folder) of every data directory, by name.
class EffectManager : public core::ResourceManager<Effect> {
public:
    EffectManager();
};

} // namespace ferun::audio
