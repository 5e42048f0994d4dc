#pragma once

namespace brennix::world {

class Condition;
class Player;

// The subject a condition tree is asked about. Its kind picks the condition's match operation
// (double dispatch), so each condition answers each kind of subject by its own rule. The kinds
// for tiles, units, cities, buildings, weapons, actions and encounters join with their
// entities; the universal kind (every condition holds) and the player kind exist now.
class ConditionParameters {
public:
    ConditionParameters() = default;
    ConditionParameters(const ConditionParameters&) = default;
    ConditionParameters& operator=(const ConditionParameters&) = default;
    virtual ~ConditionParameters() = default;

    // The asking player is the one on whose behalf the question is asked; it may be null.
    virtual bool matches(const Condition& condition, const Player* askingPlayer) const;
};

// Holds for every condition without asking it. One shared, immutable instance serves the whole
// run (parameters made for types, cities, features and traits point at it).
class UniversalConditionParameters : public ConditionParameters {
public:
    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    static const UniversalConditionParameters& getInstance();
};

class PlayerConditionParameters : public ConditionParameters {
public:
    explicit PlayerConditionParameters(const Player* player = nullptr) : player(player) {}

    bool matches(const Condition& condition, const Player* askingPlayer) const override;

    const Player* player;
};

} // namespace brennix::world
