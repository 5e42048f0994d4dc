#pragma once

#include "Brennix/GUI/Tip/Tip.h"

namespace brennix::gui::tip {

// Tip 32. An own unit enslaved by an enemy.
class Enslaved : public Tip {
public:
    using Tip::Tip;

    const brennix::world::Tile* getTargetTile(const world::SelectionController& selection) const override;
    bool isApplicable() const override;

private:
    const brennix::world::Tile* findTile() const;
};

} // namespace brennix::gui::tip
