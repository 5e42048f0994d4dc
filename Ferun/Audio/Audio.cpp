#include "Ferun/Audio/Audio.h"

namespace ferun::audio {

Audio::Audio() = default;

Audio::~Audio() = default;

void Audio::update() {}

} // namespace ferun::audio
