#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 36. Some turns into the game: the compendium.
class OpenCompendiumScreen : public Tip {
public:
    using Tip::Tip;

    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    bool isApplicable() const override;
};

} // namespace brennix::gui::tip
