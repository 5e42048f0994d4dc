#pragma once

#include "Brennix/World/Entity/EntityMessage.h"

namespace brennix::world {

class Actor;
class Player;
class Trait;
class Unit;
class UnitListener;

// The unit messages that carry a field of their own.

// The unit's morale, experience or hitpoints changed because of the source unit (the unit
// itself when nothing else caused it, so never null). Over the network the source's id follows
// the unit's; a client that lacks the source fails with "Assertion \"sourceUnit\" failed: <id>".
class UnitAttributeUpdatedMessage : public EntityMessage<Unit, UnitListener> {
public:
    UnitAttributeUpdatedMessage(Unit& unit, World& world, Unit& sourceUnit)
        : EntityMessage<Unit, UnitListener>(unit, world), sourceUnit(&sourceUnit)
    {
    }
    explicit UnitAttributeUpdatedMessage(World& world) : EntityMessage<Unit, UnitListener>(world) {}

    // Asserts "sourceUnit".
    Unit& getSourceUnit() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    Unit* sourceUnit = nullptr;
};

// The unit's hitpoints changed by the amount (a fall below 0 counts only what was left), made
// by the source (the unit itself when none was given). Stays on this machine.
class UnitHitpointsChangedMessage : public EntityMessage<Unit, UnitListener> {
public:
    UnitHitpointsChangedMessage(Unit& unit, World& world, double change, Actor& source)
        : EntityMessage<Unit, UnitListener>(unit, world), change(change), source(&source)
    {
    }

    double getChange() const { return change; }
    Actor& getSource() const { return *source; }

private:
    double change;
    Actor* source;
};

// The unit died; the killer (its last hitpoints source, may be null) stays on this machine.
class UnitKilledMessage : public EntityMessage<Unit, UnitListener> {
public:
    UnitKilledMessage(Unit& unit, World& world, Actor* killer) : EntityMessage<Unit, UnitListener>(unit, world), killer(killer)
    {
    }

    Actor* getKiller() const { return killer; }

private:
    Actor* killer;
};

// The unit changed hands; the previous owner or player goes with it (null for none).
class UnitOwnerUpdatedMessage : public ferun::core::Message<UnitListener> {
public:
    UnitOwnerUpdatedMessage(Unit& unit, World& world, Player* previousOwner)
        : previousOwner(previousOwner), unit(unit), world(world)
    {
    }
    Unit& getEntity() const { return unit; }
    Player* getPreviousOwner() const { return previousOwner; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const;

private:
    Player* previousOwner;
    Unit& unit;
    World& world;
};

class UnitPlayerUpdatedMessage : public ferun::core::Message<UnitListener> {
public:
    UnitPlayerUpdatedMessage(Unit& unit, World& world, Player* previousPlayer)
        : previousPlayer(previousPlayer), unit(unit), world(world)
    {
    }
    Unit& getEntity() const { return unit; }
    Player* getPreviousPlayer() const { return previousPlayer; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const;

private:
    Player* previousPlayer;
    Unit& unit;
    World& world;
};

// The unit gained a trait that shows.
class UnitTraitAddedMessage : public ferun::core::Message<UnitListener> {
public:
    UnitTraitAddedMessage(Unit& unit, World& world, Trait* trait) : trait(trait), unit(unit), world(world) {}
    Unit& getEntity() const { return unit; }
    Trait* getTrait() const { return trait; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const;

private:
    Trait* trait;
    Unit& unit;
    World& world;
};

} // namespace brennix::world
