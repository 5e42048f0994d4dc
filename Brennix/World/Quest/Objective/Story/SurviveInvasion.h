#pragma once

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brennix::world {
class UnitSpecification;
class UnitSpecifications;
}

namespace brennix::world::quest::objective {

// Waves of neutral invaders near the player's cities: "waves" of them (above 0), one at the
// start and then every "waveInterval" turns, the whole invasion worth the larger of "strength"
// and the player's military strength times "relativeStrength"; a "boss" joins wave "bossWave".
// The player survives when the turn limit ("turns") runs out, or when every wave has come and
// every invader has left the world. Invaders are kept by id and dropped as they leave.
class SurviveInvasion : public Objective, public UnitListener {
public:
    struct Data {
        explicit Data(World& world);
        ~Data();

        std::unique_ptr<UnitSpecifications> attackers;
        std::unique_ptr<UnitSpecification> boss;
        std::int32_t bossWave = 2;
        double relativeStrength = 0.5;
        double strength = 0.0;
        double targetDistance = 8.0;
        std::int32_t turnCounterModifier = 0;
        std::uint32_t turns = 0;
        double waveInterval = 1.0;
        std::uint32_t waves = 3;
    };

    explicit SurviveInvasion(Stage& stage);

    void deserializeNode(const Node& node) override;
    // Pass 1: turns left, wave countdown, wave strength, waves left; pass 2: the invaders (a
    // count and one id each, -1 for none; ids that name no unit are dropped).
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    // With a turn limit the own text with the turns shown (turns left plus the modifier) and the
    // completed flag; otherwise the common text.
    std::string getDescription() const override;
    void processTurn() override;
    // Sets the budget of a wave and sends the first, then listens.
    void start() override;

    void onMessage(const UnitRemovedMessage& message) override;
    using UnitListener::onMessage;

    // Sends one wave.
    void spawn();

    const std::vector<std::uint32_t>& getAttackerUnits() const { return attackerUnits; }
    std::uint32_t getTurnsLeft() const { return turnsLeft; }
    double getWaveCountdown() const { return waveCountdown; }
    double getWaveStrength() const { return waveStrength; }
    std::uint32_t getWavesLeft() const { return wavesLeft; }

private:
    std::shared_ptr<Data> data;
    std::vector<std::uint32_t> attackerUnits;
    std::uint32_t turnsLeft = 0;
    double waveCountdown = 1.0;
    double waveStrength = 0.0;
    std::uint32_t wavesLeft = 3;
};

} // namespace brennix::world::quest::objective
