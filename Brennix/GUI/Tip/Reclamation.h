#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 50. A city that can take a unit back in: reclaiming it.
class Reclamation : public Tip {
public:
    using Tip::Tip;

    std::string getActionName() const override;
    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
