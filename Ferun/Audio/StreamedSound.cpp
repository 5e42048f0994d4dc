#include "Ferun/Audio/StreamedSound.h"

namespace ferun::audio {

StreamedSound::StreamedSound(const std::string& name, const std::filesystem::path& path) : Resource(name, path) {}

} // namespace ferun::audio
