#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 40. An own unit of the factions' weakest kinds.
class WeakUnits : public Tip {
public:
    using Tip::Tip;

    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
