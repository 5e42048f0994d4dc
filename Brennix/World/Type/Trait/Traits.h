#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Attribute;
class ModifierParameters;
enum class TraitVisibilityCategory : std::int32_t;
namespace action {
class Action;
}
class Player;
class Tile;
class Trait;
class Traitable;
class Unit;
class Weapon;
class World;

// The traits of one holder (a tile, a feature, a unit, a city), keyed by the name of their type;
// traits of one type keep the order they were added in. The traits belong to the world's trait
// manager: the container only points at them. Every has-trait question of the rules ("Flyer",
// "Fortification") is a lookup here, read without locks by path searches while the world rests.
// Declared below the map, which holds traits on its tiles and features; the units' folder defines
// it (Unit/Traits.cpp).
class Traits {
public:
    Traits(World& world, Traitable& traitable) : traitable(traitable), world(world) {}
    Traits(const Traits&) = delete;
    Traits& operator=(const Traits&) = delete;
    ~Traits();

    // Registers a new trait with the trait manager (TraitAddedMessage; its source action learns
    // of it) and holds it. Inside a temporary scope the trait is parked on the world instead:
    // neither registered nor announced, freed when the outermost scope ends.
    Trait& add(std::unique_ptr<Trait> trait);
    // Holds a trait that already lives in the world (one trait may have several holders).
    void addShared(Trait& trait);

    // The first trait of that type, active or not; null when none.
    Trait* find(const std::string& name) const { return mayHold(name) ? findHeld(name) : nullptr; }
    // The first active trait of that type; null when none. Every has-trait question of the
    // rules asks it, from path searches and attribute evaluation: a name the presence filter
    // rules out costs a few loads; else a lookup and a short scan, no allocation.
    Trait* get(const std::string& name) const { return mayHold(name) ? getHeld(name) : nullptr; }
    // The first active trait of that type that always shows or applies under the parameters.
    Trait* getApplicable(const std::string& name, const ModifierParameters& parameters) const
    {
        return mayHold(name) ? getApplicableHeld(name, parameters) : nullptr;
    }
    bool holds(const Trait& trait) const;
    // Every held trait in key order, active or not.
    template <typename Function>
    void forEach(Function function) const
    {
        for (const auto& entry : traits) {
            function(*entry.second);
        }
    }

    // The traits that count for the player: every trait of a stacking type; of any other type
    // the strongest allied one and then the strongest other one (no player: all are allied).
    std::vector<Trait*> getActiveTraits(const Player* player) const;
    // The same traits in the same order, handed to the function one by one without a list, so
    // that attribute evaluations allocate nothing.
    template <typename Function>
    void forEachActive(const Player* player, Function function) const
    {
        visitActive(
            player, [](Trait& trait, void* context) { (*static_cast<Function*>(context))(trait); }, &function);
    }

    // The active traits for the parameters' source player that show in that category: visible
    // types only; with a category other than None, of that category and, unless always visible,
    // applying under the parameters.
    std::vector<Trait*> getVisible(const ModifierParameters& parameters, TraitVisibilityCategory category) const;
    // One "<hint>...</hint><icon/><hint/>" entry per shown trait: every trait when all is set,
    // else the active set.
    std::vector<std::string> getIconHints(TraitVisibilityCategory category, const ModifierParameters& parameters,
                                          bool all) const;

    // The type modifiers of every active trait for the parameters' source player.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const;
    // The same with the types' opponent modifiers (the holder is the target of an evaluation).
    void modifyOpponent(Attribute& attribute, const ModifierParameters& parameters) const;

    // The lists the traits' types keep for a fight, each trait acting on its own behalf (a trait
    // without a source player has nobody to act for and is passed over): with the actor's player,
    // areas around the actor and around the opponent, then modifiers on the actor, its tile, the
    // opponent and the opponent's tile. A weapon on nobody's unit changes only the opponent side,
    // with every active trait.
    void onCombat(Unit& actor, const Weapon* weapon, Unit* opponent) const;
    void onCombat(const Weapon& weapon, Unit& opponent) const;
    // The same steps with the kill lists, for the victim of the actor.
    void onEnemyKilled(Unit& actor, Unit& victim) const;
    // An actor arrives on the tile: the arrival areas at the tile, then the arrival modifiers on
    // the actor and on the tile.
    void onTileEntered(Tile& tile, Unit& actor) const;

    // Lets go of the first trait of that type, active or not.
    void remove(const std::string& name);
    void remove(const Trait& trait);
    // Lets go of every trait that action made.
    void removeBySourceAction(const action::Action& action);
    // Drops the entry of a trait being destroyed, without callbacks.
    void detach(const Trait& trait);
    // Lets go of every trait without callbacks; on an authoritative world one that no holder
    // keeps any more leaves the world.
    void clear();
    // The old player's traits now come from the new one.
    void replacePlayer(const Player* oldPlayer, Player* newPlayer);

    World& getWorld() const { return world; }
    bool isEmpty() const { return traits.empty(); }
    std::size_t getCount() const { return traits.size(); }
    bool isIncludingSurroundings() const { return includeSurroundings; }
    void setIncludingSurroundings(bool next) { includeSurroundings = next; }

    // The world writes the container before its holder's own fields in every pass: the
    // surroundings flag in the first, the entries (name, trait id) in the second. Reading
    // replaces the entries; an id that names no trait, or a count beyond the bytes left, fails
    // the packet and leaves the container empty.
    void serialize(ferun::core::Packet& packet, int pass) const;
    void deserialize(ferun::core::Packet& packet, int pass);

    // The presence filter's bit of a name: its length and a few of its letters, mixed. Names of
    // one faction share their prefix, so the letters come from the middle and the end.
    static std::size_t getPresenceBit(const std::string& name)
    {
        const std::size_t size = name.size();
        if (size == 0) {
            return 0;
        }
        const auto letter = [&name](std::size_t index) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(name[index]));
        };
        const std::uint32_t mixed = static_cast<std::uint32_t>(size) ^ (letter(size - 1) << 7) ^
                                    (letter(size / 2) << 14) ^ (letter(size - 1 - size / 4) << 21) ^
                                    (letter(size / 4) << 26);
        return (mixed * 0x9E3779B1u) >> (32 - presenceBits);
    }

private:
    static constexpr std::size_t presenceBits = 8;

    // False only when no entry has the name.
    bool mayHold(const std::string& name) const { return presence[getPresenceBit(name)]; }
    Trait* findHeld(const std::string& name) const;
    Trait* getHeld(const std::string& name) const;
    Trait* getApplicableHeld(const std::string& name, const ModifierParameters& parameters) const;
    // Sets the filter's bits from the entries, after one left or all were replaced.
    void renewPresence();
    void visitActive(const Player* player, void (*visit)(Trait&, void*), void* context) const;
    bool isActive(const Trait& trait) const;
    bool isShown(const Trait& trait, const ModifierParameters& parameters, TraitVisibilityCategory category) const;
    void erase(std::multimap<std::string, Trait*>::iterator entry);

    // Takes the kinds of the trait's lists into those the folds may find.
    void addKinds(const Trait& trait);

    bool includeSurroundings = true;
    Traitable& traitable;
    std::multimap<std::string, Trait*> traits;
    // At least the kinds of the attribute effects in the modifiers, respectively the opponent
    // modifiers, of every trait held: a fold of an attribute of none of them finds nothing and
    // walks no trait. A trait that leaves leaves its kinds; entries read from a packet, whose
    // types may not be read yet, count as every kind until the next trait joins.
    std::bitset<256> modifierKinds;
    std::bitset<256> opponentModifierKinds;
    bool kindsUnknown = false;
    // The bit of every entry's name is set, and after any entry leaves only those of the
    // entries that stay: a clear bit means that no trait of any name with that bit is held.
    std::bitset<std::size_t{1} << presenceBits> presence;
    World& world;
};

} // namespace brennix::world
