#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 39. A city with wire weed on its tiles: clearing it.
class ClearTile : public Tip {
public:
    using Tip::Tip;

    std::string getActionName() const override;
    ferun::gui::Component* getTargetComponent(const world::SelectionController& selection) const override;
    const brennix::world::Tile* getTargetTileForAction(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;
};

} // namespace brennix::gui::tip
