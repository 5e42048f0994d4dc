#pragma once

#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Core/ResourceManager.h"

namespace ferun::audio {

// The streamed sounds (".ogg" files) of every data directory, by name: the
// file's path below its folder without the extension ("Ambient/Rain").
class StreamedSoundManager : public core::ResourceManager<StreamedSound> {
public:
    StreamedSoundManager();
};

} // namespace ferun::audio
