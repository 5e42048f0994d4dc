#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 20. A city that holds a resource: the first such tile.
class AcquiredResourceTile : public Tip {
public:
    using Tip::Tip;

    const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const override;
    bool isApplicableToCity(const brennix::world::City& city) const override;

private:
    static const brennix::world::Tile* findResourceTile(const brennix::world::City& city);
};

} // namespace brennix::gui::tip
