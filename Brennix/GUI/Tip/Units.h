#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 10. The selection panel, once the first turns are over.
class Units : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
