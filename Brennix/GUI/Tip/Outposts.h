#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 46. A resource in sight of a unit that can go there.
class Outposts : public Tip {
public:
    using Tip::Tip;

    const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;

private:
    // The tile the tip points at for the unit; null without one.
    const brennix::world::Tile* findTile(const brennix::world::Unit* unit) const;
};

} // namespace brennix::gui::tip
