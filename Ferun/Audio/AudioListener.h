#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Vector.h"

namespace ferun::audio {

// Where the player hears from: the mixer implements it, and the scene's camera moves it every
// frame from its world transformation.
class AudioListener {
public:
    virtual ~AudioListener() = default;

    virtual void setListenerPosition(const core::Vector& position) = 0;
    virtual void setListenerOrientation(const core::Vector& forward, const core::Vector& up) = 0;
    virtual void setListenerVelocity(const core::Vector& velocity) = 0;
};

// Places the listener at a camera: the position is the translation of the world
// transformation (elements 12 to 14), looking along its first axis (elements 0 to 2) with its
// third axis (elements 8 to 10) up, both normalised.
void updateAudioListener(AudioListener& listener, const core::Matrix& worldTransformation,
                         const core::Vector& velocity);

} // namespace ferun::audio
