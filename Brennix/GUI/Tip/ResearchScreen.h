#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 17. The research screen is open: its hero technology blinks.
class ResearchScreen : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
