#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Ferun/Core/Serializable.h"

#include <bitset>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class City;
class Modifier;
class Player;
class PropertiesFilter;
class Tile;
class Traitable;
class Unit;
class Weapon;
class World;
namespace action {
class Action;
}

// A list of modifiers read from one element of a definition (the element's name is the owner's
// choice). Loading appends; afterwards the list only answers, from any thread.
class Modifiers : public Attributable {
public:
    using Node = ferun::core::Serializable::Node;

    Modifiers();
    Modifiers(const Modifiers&) = delete;
    Modifiers& operator=(const Modifiers&) = delete;
    ~Modifiers() override;

    // "endure" and "modifier" children; anything else fails with "Invalid element \"<name>\"".
    void load(World& world, const Node& node);
    void clear();
    bool isEmpty() const { return modifiers.empty(); }
    // Some modifier passes the upgrade test and its conditions (its effects are not asked).
    bool isActive(const ModifierParameters& parameters) const;

    // The attribute fold: modifiers with an effect of the accumulator's kind that apply.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    // Some modifier has an effect of the accumulator's kind: otherwise the fold changes nothing.
    bool mayModify(const Attribute& attribute) const
    {
        return attributeKinds.any() && attribute.matchesAnyOf(attributeKinds);
    }
    // By kind: some modifier has an attribute effect of that kind.
    const std::bitset<256>& getAttributeKinds() const { return attributeKinds; }
    // Every modifier with an effect of the accumulator's kind acts for whoever asks: it has no
    // conditions and no required upgrade, and its effects fold without a random draw. Its fold
    // then reads nothing but the list.
    bool foldsForAnyone(const Attribute& attribute) const;
    using Attributable::modify;

    // The filter's line per modifier, empty lines left out, joined by "<br/>".
    std::string getProperties(const ModifierParameters& parameters, const PropertiesFilter& filter) const;
    // The weapons of every modifier's unit effects, whether its conditions hold or not.
    void createWeapons(std::vector<std::unique_ptr<Weapon>>& weapons, const ModifierParameters& parameters) const;

    // Applying the list once to a target: its current values are evaluated again through this
    // list's attribute effects alone (the setters clamp them), then the other effects of every
    // modifier that applies act on it. A modifier that would act without a source player fails
    // the assertion "modifierParameters.getSourcePlayer()". Main thread only.
    //
    // Hitpoints (with group size and the two hitpoint factors), action points, level, morale and
    // movement; the unit is marked changed after each change, in or outside the source action.
    void modify(Unit& unit, const ModifierParameters& parameters) const;
    // Population, kept within what the count holds; trait effects act on the city.
    void modify(City& city, const ModifierParameters& parameters) const;
    // The stockpiles; with a source unit, an Energy notification of the whole change.
    void modify(Player& player, const ModifierParameters& parameters) const;
    void modify(Tile& tile, const ModifierParameters& parameters) const;
    // Trait effects only, nothing re-evaluated.
    void modify(Traitable& holder, const ModifierParameters& parameters) const;
    // The remaining cooldown (never below 0); no effect acts, no source player is needed.
    void modify(action::Action& action, Tile* tile, const ModifierParameters& parameters) const;

    bool isEndure() const { return endure; }
    const std::vector<std::unique_ptr<Modifier>>& getModifiers() const { return modifiers; }

private:
    // Changes through the source action are recorded on it: the list endures and the action
    // is not passive.
    bool isActionBound(const ModifierParameters& parameters) const;
    // The common pass: the effects of every applicable modifier act on the target, and after
    // each, the caller's step.
    template <typename T, typename After>
    void affect(T& target, const ModifierParameters& parameters, After after) const;

    bool endure = true;
    std::vector<std::unique_ptr<Modifier>> modifiers;
    // The kinds of every modifier's attribute effects: most lists have none of the kind a fold
    // asks about, and the fold passes them by with one test instead of a walk of the modifiers.
    std::bitset<256> attributeKinds;
};

} // namespace brennix::world
