#pragma once

#include "Ferun/Core/Resource.h"

namespace ferun::audio {

// Music, ambience or a clip's sound: an Ogg Vorbis file that is only named here. A streamed
// source opens and decodes the file itself while it plays, so loading and building it costs
// nothing and never reads the file.
class StreamedSound : public core::Resource {
public:
    StreamedSound(const std::string& name, const std::filesystem::path& path);
};

} // namespace ferun::audio
