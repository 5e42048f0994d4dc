#pragma once

namespace brennix::world {

class Tile;
class TileManager;
class Unit;

// The lines of sight from one tile for one viewer: two rays a third of a row apart run from the
// tile's centre to the target's, and each sampled tile as high as the line there (higher by 1.5
// for a tile that blocks sight, lower by 0.5 where both ends stand at one height) ends its ray.
// What stays the same from target to target (the viewer's eye, the map) is worked out once, so
// a unit's look at every tile in its range pays only for each target's own line. Reads the map
// and the units only: units' sight is traced on several threads at once while the world stands.
class LineOfSight {
public:
    // The height a unit looks from, or is seen at, on the tile: 7 for a flyer, the tile's level
    // plus 2.5 for a fortification, else (and with no unit) the level plus 1.
    static double getEyeHeight(const Tile& tile, const Unit* unit);

    LineOfSight(const Tile& from, const Unit* viewer, double range);

    // A target within one step is visible and explored; one beyond the range is neither. Else
    // it is explored once a ray reaches it within the range, and then visible unless it blocks
    // sight and the unit on it stands no higher than its level plus 1.
    void trace(const Tile& target, const Unit* targetUnit, bool& visible, bool& explored) const;

private:
    const Tile& from;
    const TileManager& tiles;
    // The grid's size in tiles, for the points' lookups.
    float gridWidth;
    float gridHeight;
    double range;
    double eye;
};

} // namespace brennix::world
