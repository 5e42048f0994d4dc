#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 28. An artefact selected or in sight.
class Artefacts : public Tip {
public:
    using Tip::Tip;

    const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const override;
    bool isApplicableToUnit(const brennix::world::Unit& unit) const override;

private:
    // The tile the tip points at for the unit; null without one.
    const brennix::world::Tile* findTile(const brennix::world::Unit* unit) const;
};

} // namespace brennix::gui::tip
