#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 30. A unit that cannot move.
class StationaryUnit : public Tip {
public:
    using Tip::Tip;

    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
