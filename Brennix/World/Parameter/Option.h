#pragma once

#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/Vector.h"

#include <cstdint>
#include <string>

namespace brennix::world {
class Faction;
}

namespace brennix::world::parameter {

// One selectable value of a game set-up list; its id is its index in the list.
class Option {
public:
    explicit Option(std::uint32_t id) : id(id) {}
    Option(const Option&) = default;
    Option& operator=(const Option&) = default;
    virtual ~Option() = default;

    std::uint32_t getID() const { return id; }
    // The option class's name, which the language keys of its entries begin with.
    virtual std::string getOptionName() const = 0;

    // What the entry means for a faction: the text "WorldParameters/<name><id><faction>".
    std::string getFactionLabel(const Faction& faction) const;
    // The text "WorldParameters/<name><id>FactionHint" with the faction label in its one
    // place; empty without such a text.
    std::string getFactionHint(const Faction& faction) const;

private:
    std::uint32_t id;
};

// An option that carries one number: a density, a cost or upkeep factor, a pace, the turn
// timer's seconds. The name is the option class's ("Pace", "ResourceCost"), which also names
// its configuration key ("World/Pace").
class ModifierOption : public Option {
public:
    // The element's "modifier" attribute is required and must be a number.
    ModifierOption(std::uint32_t id, std::string name, const ferun::core::Serializable::Node& node);

    const std::string& getName() const { return name; }
    std::string getOptionName() const override { return name; }
    double getModifier() const { return modifier; }

private:
    std::string name;
    double modifier;
};

// How hard the game is: the level and loyalty modifiers, 0 when not given.
class Difficulty : public Option {
public:
    Difficulty(std::uint32_t id, const ferun::core::Serializable::Node& node);

    static std::string getName() { return "Difficulty"; }
    std::string getOptionName() const override { return getName(); }
    double getLevelModifier() const { return levelModifier; }
    double getLoyaltyModifier() const { return loyaltyModifier; }

private:
    double levelModifier;
    double loyaltyModifier;
};

// A map size: columns and rows in x and y, and the players it suits.
class Size : public Option {
public:
    Size(std::uint32_t id, const ferun::core::Serializable::Node& node);

    static std::string getName() { return "Size"; }
    std::string getOptionName() const override { return getName(); }
    const ferun::core::Vector& getDimension() const { return dimension; }
    std::uint32_t getRecommendedPlayers() const { return recommendedPlayers; }

private:
    ferun::core::Vector dimension{0.0f, 0.0f, 0.0f, 1.0f};
    std::uint32_t recommendedPlayers;
};

// The visibility of a hosted network game: three fixed entries, ids 0 to 2, made in code. The
// lobby labels each "WorldParameters/GameVisibility" followed by its id.
class GameVisibility : public Option {
public:
    using Option::Option;

    static std::string getName() { return "GameVisibility"; }
    std::string getOptionName() const override { return getName(); }
};

} // namespace brennix::world::parameter
