#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class Area;
class Attribute;
class ModifierParameters;
class World;

// The areas of a trait type, a feature type or an action's target, in document order.
class Areas {
public:
    using Node = ferun::core::Serializable::Node;

    explicit Areas(World& world);
    Areas(const Areas&) = delete;
    Areas& operator=(const Areas&) = delete;
    ~Areas();

    // Replaces the list with one area per "area" child; any other child fails.
    void load(const Node& node);
    void clear();
    bool isEmpty() const { return areas.empty(); }
    // The areas' texts joined by "<br/>", a separator before every area after the first text.
    std::string getDescription(const ModifierParameters& parameters) const;
    std::string getProperties(const ModifierParameters& parameters) const;

    const std::vector<std::unique_ptr<Area>>& getAreas() const { return areas; }
    // Every area that affects tiles and has an effect of the accumulator's kind folds it, and its
    // radius, for anyone (Modifiers::foldsForAnyone): what it adds to a tile's fold rests on the
    // area and the distance alone.
    bool foldsOnTilesForAnyone(const Attribute& attribute) const;

private:
    std::vector<std::unique_ptr<Area>> areas;
    World& world;
};

} // namespace brennix::world
