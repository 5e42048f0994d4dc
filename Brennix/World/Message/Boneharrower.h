#pragma once

#include "Brennix/World/Message/BoneharrowerListener.h"
#include "Brennix/World/Entity/Event.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Listenable.h"

#include <cstdint>

namespace brennix::world {

class Player;
class Unit;

// The wandering neutral unit: after a long countdown it appears near a city of the strongest
// player, stays ten turns, leaves, and comes back after a shorter countdown, until it is
// killed. Its first appearance starts the factions' quest of the same name.
class Boneharrower : public Event, public UnitListener, public ferun::core::Listenable<BoneharrowerListener> {
public:
    static constexpr std::uint32_t type = 0;
    static constexpr std::int32_t waiting = 0;
    static constexpr std::int32_t active = 1;
    static constexpr std::int32_t ended = 2;

    explicit Boneharrower(World& world);
    ~Boneharrower() override;

    std::uint32_t getType() const override { return type; }
    // The first countdown: 105 to 115 turns times the game's pace.
    void initialize() override;
    void processTurn() override;

    // Puts the unit near the strongest player's cities and announces it; nothing when no
    // player has a military score or no tile fits.
    void spawnUnit();
    // Among the players that are not neutral, in id order, the first with the highest military
    // score above 0; none without one.
    Player* findStrongestPlayer() const;

    // Positive: turns until the unit (re)appears; negative: minus the turns until it leaves.
    double getCountdown() const { return countdown; }
    void setCountdown(double next) { countdown = next; }
    std::int32_t getState() const { return state; }
    Unit* getUnit() const { return unit; }

    void onMessage(const UnitKilledMessage& message) override;
    void onMessage(const UnitRemovedMessage& message) override;

    // Pass 1: the countdown and the state; pass 2: the unit's id ("none" without one); a unit
    // of another type ends the event.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

    // What only the host's turns move. A joined machine's copy stays as the whole world brought
    // it: the unit, and the quests its coming starts, reach that machine as changes of their own.
    struct Progress {
        double countdown = 0.0;
        std::int32_t state = waiting;
        Unit* unit = nullptr;
    };
    Progress getProgress() const { return {countdown, state, unit}; }
    // Sets the three as given, without joining or leaving the unit list: for a look at the
    // world's bytes with the progress fixed, put back right after.
    void setProgress(const Progress& next)
    {
        countdown = next.countdown;
        state = next.state;
        unit = next.unit;
    }

private:
    // The countdown is a number of turns (the quest objective shows it as a signed 32-bit count):
    // a value that is not finite or does not fit one fails the read.
    static bool checkCountdown(double value, ferun::core::Packet& packet);
    // Turns times the game's pace.
    double drawCountdown(int minimum, int maximum) const;
    void listenToUnits(bool listen);
    // At the first appearance, with quests on: every player but the neutral one starts its
    // faction's quests of the event's name, in id order.
    void startQuests() const;
    void sendUpdated();

    double countdown = 0.0;
    std::int32_t state = waiting;
    Unit* unit = nullptr;
    bool listening = false;
};

} // namespace brennix::world
