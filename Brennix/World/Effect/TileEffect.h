#pragma once

#include "Brennix/World/Type/Effect.h"

#include <string>

namespace brennix::world {

// The kind of effect that acts on a tile (its affect for a Tile). Every tile effect reads how
// many turns what it puts on the tile lasts ("duration"; 0: for good).
class TileEffect : public Effect {
public:
    using Effect::Effect;

    void deserializeNode(const Node& node) override;

    // The effect's line of rich text in a hint; empty unless the effect says more.
    virtual std::string getDescription(const ModifierParameters& parameters) const;

    double getDuration() const { return duration; }

private:
    double duration = 0.0;
};

} // namespace brennix::world
