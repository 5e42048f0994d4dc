#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 38. An own unit that founds the cities of tombs.
class ColonizationOssurns : public Tip {
public:
    using Tip::Tip;

    std::string getActionName() const override;
    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    const brennix::world::Tile* getTargetTileForAction(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;
};

} // namespace brennix::gui::tip
