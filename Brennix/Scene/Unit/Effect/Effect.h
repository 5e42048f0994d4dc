#pragma once

namespace ferun::scene {
class Component;
}

namespace brennix::scene::unit::effect {

// A permanent effect of a squad member, told of the moments that matter to effects: the member
// moved (re-place on its bone), starts dying, is hit by a heat or a kinetic weapon, starts or
// stops moving. Each does nothing unless the effect needs it.
class Effect {
public:
    virtual ~Effect() = default;

    // The effect's own scene component; none for the hub.
    virtual ferun::scene::Component* getComponent() { return nullptr; }
    virtual void onUnitTransformed() {}
    virtual void onDieBegin() {}
    virtual void onHeatImpact() {}
    virtual void onKineticImpact() {}
    virtual void onMovementBegin() {}
    virtual void onMovementEnd() {}
};

} // namespace brennix::scene::unit::effect
