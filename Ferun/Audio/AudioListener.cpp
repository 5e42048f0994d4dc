#include "Ferun/Audio/AudioListener.h"

namespace ferun::audio {

void updateAudioListener(AudioListener& listener, const core::Matrix& worldTransformation,
                         const core::Vector& velocity)
{
    const core::Matrix& m = worldTransformation;
    listener.setListenerPosition({m[12], m[13], m[14]});
    core::Vector forward(m[0], m[1], m[2]);
    core::Vector up(m[8], m[9], m[10]);
    listener.setListenerOrientation(forward.normalize(), up.normalize());
    listener.setListenerVelocity(velocity);
}

} // namespace ferun::audio
