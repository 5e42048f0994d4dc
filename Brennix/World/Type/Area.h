#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Modifiers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Tile;
class World;
namespace action {
class Action;
}

// A disc of tiles around a centre, optionally with a hole, with modifiers that act on one kind
// of thing there (the city, the player of the unit, the tile, the unit, its actions or its
// weapons). The tiles themselves are found once the map exists; the definition is read here.
// Features' types and units' rules hold areas, so the class is declared with the types; the
// conditions' folder defines it (Condition/Area.cpp), as it acts on cities, units and actions.
class Area : public Attributable {
public:
    enum class Affects : std::int32_t { None = -1, City = 0, Player = 1, Tile = 2, Unit = 3, UnitAction = 4, Weapon = 5 };
    enum class Shape : std::int32_t { Circle = 0, Cone = 1, Line = 2 };
    using Node = ferun::core::Serializable::Node;

    explicit Area(World& world);
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    ~Area() override;

    // "affects" is required; "radius" is a whole number (a minus sign is refused); only circles
    // are drawn, so any other "shape" is refused here rather than failing in the middle of a turn.
    void load(const Node& node);

    // The radius in tiles under the parameters: the rank fraction picks within the range, and
    // the area's own Radius modifiers widen or narrow it, never below 0.
    int getRadius(const ModifierParameters& parameters) const;
    // The tiles reached from the centre within the radius, in the order found; those within the
    // exclusion radius are left out, and the centre comes last when nothing is excluded.
    std::vector<Tile*> getTiles(const Tile& centre, const ModifierParameters& parameters) const;
    bool contains(const Tile& tile, const Tile& centre, const ModifierParameters& parameters) const;
    // Applies the modifiers to what the area affects on each of its tiles, on behalf of the
    // action when one is given (an immune unit is skipped). The parameters' condition
    // parameters are set per call and restored on the way out, also when an effect throws.
    void modify(const Tile& centre, ModifierParameters& parameters, const action::Action* action) const;

    // "GUI/RadiusTile" or "GUI/RadiusTiles" with the radius (or the range's two ends while the
    // rank is unknown); empty for radius 0.
    std::string getRadiusText(const ModifierParameters& parameters) const;
    std::string getDescription(const ModifierParameters& parameters) const;
    std::string getProperties(const ModifierParameters& parameters) const;

    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;

    Affects getAffects() const { return affects; }
    const Modifiers& getModifiers() const { return modifiers; }
    std::int32_t getExcludeRadius() const { return excludeRadius; }
    Shape getShape() const { return shape; }

private:
    Affects affects = Affects::None;
    std::int32_t excludeRadius = -1;
    Modifiers modifiers;
    std::uint32_t radius = 0;
    std::int32_t radiusMax = -1;
    std::int32_t radiusMin = -1;
    Shape shape = Shape::Circle;
    World& world;
};

} // namespace brennix::world
