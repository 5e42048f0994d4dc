#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 42. An own unit with room for an unclaimed item: the first item.
class ClaimItem : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
