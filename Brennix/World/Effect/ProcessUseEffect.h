#pragma once

#include "Brennix/World/Effect/UnitEffect.h"

#include <string>

namespace brennix::world {

// Spends one use of the unit's action of the type named by "action"; a unit without that action
// is left alone.
class ProcessUseEffect : public UnitEffect {
public:
    using UnitEffect::UnitEffect;

    void deserializeNode(const Node& node) override;
    void affect(Unit& unit, const ModifierParameters& parameters) const override;
    using UnitEffect::affect;

    const std::string& getAction() const { return action; }

private:
    std::string action;
};

} // namespace brennix::world
