#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 26. A second city: the stockpiles are the faction's.
class GlobalPooledResources : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
