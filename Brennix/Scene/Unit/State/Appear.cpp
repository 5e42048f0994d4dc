#include "Brennix/Scene/Unit/State/Appear.h"

#include "Brennix/Scene/Unit/State/StateMachine.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"

#include <algorithm>

namespace brennix::scene::unit::state {

void Appear::begin()
{
    unit.setVisible(true);
    const ferun::core::Vector facing = unit.getUnit().getFacingDirection();
    const ferun::core::Vector position = unit.getUnit().getTile().getPosition() + unit.rotateOffset(facing);
    unit.placeAt(position, facing, 2);
    to = unit.getPosition();
    from = to;
    from.z -= 64.0f;
    unit.setPosition(from);
    unit.clearAnimations();
    getStateMachine().setDuration(1.0);
}

void Appear::update(double timeStep)
{
    State::update(timeStep);
    const StateMachine& machine = getStateMachine();
    const double duration = machine.getDuration();
    const float progress = duration > 0.0 ? static_cast<float>(std::clamp(machine.getElapsedTime() / duration, 0.0, 1.0)) : 0.0f;
    ferun::core::Vector position = from * (1.0f - progress) + to * progress;
    position.w = from.w;
    unit.setPosition(position);
}

} // namespace brennix::scene::unit::state
