#pragma once

#include "Ferun/Core/Serializable.h"

#include <vector>

namespace brennix::world {

class Unit;
class World;

// The cargo slots of a transport: one entry per slot, each holding one passenger or nothing.
// A passenger fills one entry but counts its required slots against the capacity. The container
// keeps only its own side; the boarding rules set each passenger's transport.
class Cargo : public ferun::core::Serializable {
public:
    explicit Cargo(World& world) : world(&world) {}
    // The same passengers (a preview's copy, made and dropped inside a temporary scope).
    Cargo(const Cargo& other) = default;
    Cargo& operator=(const Cargo&) = delete;
    // On a live world outside a temporary scope the passengers lose their transport, and on the
    // authoritative world they are queued for removal with it.
    ~Cargo() override;

    // New entries are free.
    void setSlotCount(unsigned count) { slots.resize(count, nullptr); }
    // The first free entry; throws "No free cargo slot to add unit \"<type>\"" when none is.
    void add(Unit& unit);
    // Frees the unit's entry; a unit not carried changes nothing.
    void remove(Unit& unit);
    // Swaps the passenger with whatever the other entry holds; bad indices log a warning.
    void move(Unit& unit, unsigned fromSlot, unsigned toSlot);

    bool contains(const Unit& unit) const;
    // Entries minus the slots the passengers require (may be negative when they outgrow it).
    int getFreeSlots() const;
    int getUsedSlots() const;
    const std::vector<Unit*>& getSlots() const { return slots; }
    std::size_t getSlotCount() const { return slots.size(); }

    // The entity-pointer list of the entries; reading resolves ids through the unit manager
    // and leaves the passengers' own transport references alone.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    std::vector<Unit*> slots;
    World* world;
};

} // namespace brennix::world
