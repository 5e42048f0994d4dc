#include "Brennix/Scene/Unit/State/Disappear.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"

#include <algorithm>

namespace brennix::scene::unit::state {

void Disappear::begin()
{
    from = unit.getPosition();
    to = from;
    to.z -= 64.0f;
    getStateMachine().setDuration(1.0);
}

void Disappear::update(double timeStep)
{
    static_cast<void>(timeStep);
    const StateMachine& machine = getStateMachine();
    const double duration = machine.getDuration();
    const float progress = duration > 0.0 ? static_cast<float>(std::clamp(machine.getElapsedTime() / duration, 0.0, 1.0)) : 0.0f;
    ferun::core::Vector position = from * (1.0f - progress) + to * progress;
    position.w = from.w;
    unit.setPosition(position);
}

void Disappear::end()
{
    unit.setFinished(true);
    unit.setDying(false);
    unit.setVisible(false);
}

} // namespace brennix::scene::unit::state
