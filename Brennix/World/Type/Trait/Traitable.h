#pragma once

#include <memory>

namespace brennix::world {

class Player;
class Resource;
class Trait;
class Traits;
class World;

// What holds traits: tiles, features, actors and weapons. It owns the holder's container and
// hears of the traits that come and go; a holder may decide that one of its traits does not
// count (a feature's trait that needs an upgrade its player lacks).
class Traitable {
public:
    explicit Traitable(World& world);
    Traitable(const Traitable&) = delete;
    Traitable& operator=(const Traitable&) = delete;
    virtual ~Traitable();

    virtual bool isTraitActive(const Trait& trait) const;
    // The holder's answer for a trait whose source it is: its researched upgrades meet the
    // trait's requirement (actors; others have none to ask).
    virtual bool meetsTraitRequirements(const Trait& trait) const;
    // The holder's type lists the trait as one of its own.
    virtual bool isInnate(const Trait& trait) const;
    virtual void onTraitAdded(Trait& trait);
    virtual void onTraitRemoved(Trait& trait);
    // The trait's step of the turn, for holders that pass it on.
    virtual void processTrait(Trait& trait);

    // Replaces the traits by one per trait entry of the type, with the player as their source.
    void setTraitsFromType(const Resource& type, Player* player);

    Traits& getTraits() const { return *traits; }

private:
    std::unique_ptr<Traits> traits;
};

} // namespace brennix::world
