#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 5. A unit that moves.
class Movement : public Tip {
public:
    using Tip::Tip;

    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
