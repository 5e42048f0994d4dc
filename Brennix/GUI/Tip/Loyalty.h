#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 25. A disloyal city.
class Loyalty : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
