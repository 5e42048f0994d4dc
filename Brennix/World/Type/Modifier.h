#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>
#include <string>

namespace brennix::world {

class Conditions;
class Effects;
class ModifierParameters;
class Upgrade;
class World;

// One rule of the game data: when these conditions hold and the acting player has researched
// this upgrade, these effects apply. Read once from a "modifier" element, never changed.
class Modifier {
public:
    using Node = ferun::core::Serializable::Node;

    Modifier(World& world, const Node& node);
    Modifier(const Modifier&) = delete;
    Modifier& operator=(const Modifier&) = delete;
    ~Modifier();

    // The upgrade test (only with a source player), then the conditions.
    bool matches(const ModifierParameters& parameters) const;
    // The effects' text when visible, with effects and matching; otherwise empty.
    std::string getProperties(const ModifierParameters& parameters) const;

    const Conditions* getConditions() const { return conditions.get(); }
    const Effects* getEffects() const { return effects.get(); }
    bool isVisible() const { return visible; }
    const Upgrade* getRequiredUpgrade() const { return requiredUpgrade; }

private:
    std::unique_ptr<Conditions> conditions;
    std::unique_ptr<Effects> effects;
    bool visible = true;
    const Upgrade* requiredUpgrade = nullptr;
    World& world;
};

} // namespace brennix::world
