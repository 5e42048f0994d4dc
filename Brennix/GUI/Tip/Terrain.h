#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 43. An enemy in range: the ground decides the fight.
class Terrain : public Tip {
public:
    using Tip::Tip;

    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
