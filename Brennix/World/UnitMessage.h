#pragma once

#include "Ferun/Core/Message.h"

#include <cstdint>

namespace ferun::core {
class Packet;
}

namespace brennix::world {

class Actor;
class Player;
class Trait;
class Unit;
class UnitListener;
class World;

// The unit messages that carry a field of their own, written after the unit's id.

// The unit's morale, experience or hitpoints changed because of the source unit (the unit
// itself when nothing else caused it, so never null).
class UnitAttributeUpdatedMessage : public ferun::core::Message<UnitListener> {
public:
    UnitAttributeUpdatedMessage(Unit& unit, World& world, Unit& sourceUnit)
        : sourceUnit(sourceUnit), unit(unit), world(world)
    {
    }
    Unit& getEntity() const { return unit; }
    Unit& getSourceUnit() const { return sourceUnit; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const;

private:
    Unit& sourceUnit;
    Unit& unit;
    World& world;
};

// The unit's hitpoints changed by the amount (a fall below 0 counts only what was left), made
// by the source (the unit itself when none was given).
class UnitHitpointsChangedMessage : public ferun::core::Message<UnitListener> {
public:
    UnitHitpointsChangedMessage(Unit& unit, World& world, double change, Actor& source)
        : change(change), source(source), unit(unit), world(world)
    {
    }
    Unit& getEntity() const { return unit; }
    double getChange() const { return change; }
    Actor& getSource() const { return source; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const;

private:
    double change;
    Actor& source;
    Unit& unit;
    World& world;
};

// The unit died; the killer (its last hitpoints source) stays on this machine.
class UnitKilledMessage : public ferun::core::Message<UnitListener> {
public:
    UnitKilledMessage(Unit& unit, World& world, Actor* killer) : killer(killer), unit(unit), world(world) {}
    Unit& getEntity() const { return unit; }
    Actor* getKiller() const { return killer; }
    World& getWorld() const { return world; }
    // The unit's id only: the killer is not sent.
    void serialize(ferun::core::Packet& packet) const;

private:
    Actor* killer;
    Unit& unit;
    World& world;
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
