#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 56. Wildlife let loose from its lair in sight.
class UnleashedWildlife : public Tip {
public:
    using Tip::Tip;

    const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;

private:
    // The units of this world keep no count of turns let loose and no reference to a spawner,
    // so no tile in sight qualifies.
    const brennix::world::Tile* findTile(const brennix::world::Unit* unit) const;
};

} // namespace brennix::gui::tip
