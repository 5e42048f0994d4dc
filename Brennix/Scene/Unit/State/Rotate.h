#pragma once

#include "Brennix/Scene/Unit/State/State.h"

#include <memory>

namespace ferun::audio {
class CachedSource;
}

namespace brennix::scene::unit::state {

// Turns the member on the spot from one horizontal direction to the other, the shorter way, at a
// speed set by its model and traits; vehicles rumble while they turn. A turn under 5 degrees is
// dropped at once and the next state starts in the same update.
class Rotate : public State {
public:
    using State::State;
    ~Rotate() override;

    void begin() override;
    void end() override;
    void update(double timeStep) override;

    float getAngle() const { return angle; }

protected:
    // Ends the state in its own begin: the machine goes on with the next queued state.
    void drop();

    float angle = 0.0f;
    ferun::core::Vector fromDirection;
    ferun::core::Vector toDirection;

private:
    bool hasTurningSound() const;

    std::unique_ptr<ferun::audio::CachedSource> soundSource;
};

// Turns to the facing the world unit has for its action (the first weapon's mount for a
// structure).
class RotateToFace : public Rotate {
public:
    using Rotate::Rotate;
    void begin() override;
};

// Turns along the first step of the world unit's last path.
class RotateToFullMove : public Rotate {
public:
    using Rotate::Rotate;
    void begin() override;
};

// Turns towards the member's formation slot when it stands more than 4 units from it.
class RotateToRegroup : public Rotate {
public:
    using Rotate::Rotate;
    void begin() override;
};

} // namespace brennix::scene::unit::state
