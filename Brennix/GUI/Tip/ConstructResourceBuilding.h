#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 21. A city with an army and room to build: the faction's first resource building.
class ConstructResourceBuilding : public Tip {
public:
    using Tip::Tip;

    std::string getActionName() const override;
    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
