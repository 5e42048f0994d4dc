#pragma once

#include "Brennix/World/Type/Action.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {
class Unit;
}

namespace brennix::world::action {

// A power of a player aimed at a tile of the map: the areas of its first begin target act
// around the tile the player picked. Once the player has lost or won, it is spent.
class GenericPlayerAbility : public Action {
public:
    explicit GenericPlayerAbility(World& world);

    bool isExhausted() const override;
    // A visible tile without an invulnerable unit, or an unseen one when the first begin target
    // does not ask for sight; then that target's conditions, if any, for the unit on the tile or
    // else for the tile. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // The areas of the first begin target act around the order's tile.
    void begin() override;
    void end() override;
    // The valid tiles of the kind's candidate rule, in tile order.
    void addOrders(ai::OrderAgent& agent) override;

protected:
    // Where a computer player looks for targets of the ability.
    enum class CandidateRule {
        // Never used by computer players.
        None,
        // The tiles the player sees now.
        Visible,
        // The same, where the player's tile records allow an attack.
        VisibleAttackable,
        // Every tile the player has ever seen.
        Explored,
        // The tiles of the player's own units.
        OwnUnits
    };
    virtual CandidateRule getCandidateRule() const { return CandidateRule::None; }

    // Computer players hold influence back while they weigh it above 0.
    bool holdsInfluenceBack() const;
    // 1 where the player's healthy units stand on or near the target, unless influence is held
    // back; else 0.
    double getSupportedStrikeScore(const Tile& targetTile) const;
    // 0.25 x the strength of the unit: its current value, clamped to 0 and 1.
    static double getStrengthScore(const Unit& unit);
};

// An ability whose influence price depends on what stands on the target tile: the player must
// hold the price, pays it when the order begins, and the map labels targets with it.
class PlayerAbilityWithTargetCost : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;

    // The influence the target costs; 0 for a target without the priced thing.
    virtual double getTargetCost(const Tile& targetTile) const = 0;
    // Also the price within the player's influence. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    // Every target the ability could take, whether or not the player can pay for it now: the
    // map shows the price on each of them.
    bool isHighlightedTarget(const Tile* targetTile) const override { return GenericPlayerAbility::isValid(targetTile); }
    // The player pays the target's price, then the areas act.
    void begin() override;
    // The influence icon and the negated whole price, in red when the player cannot pay it.
    std::string getTargetLabel(const Tile& targetTile) const;
    // The map's yield overlay shows the price over each target the ability could take.
    bool hasTileHint() const override { return true; }
    std::string getTileHint(const Tile* tile) const override;
    bool isValidTarget(const Tile* targetTile) const override { return GenericPlayerAbility::isValid(targetTile); }

protected:
    // The base through the action's own influence-cost modifiers.
    double evaluateInfluenceCost(double base) const;
};

class OrbitalScan : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
};

// Scores by the constructed buildings on the target other than a headquarters.
class ZevurovInspection : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
};

class PowerSurge : public ZevurovInspection {
public:
    using ZevurovInspection::ZevurovInspection;
    bool targetsBuildings() const override { return true; }
};

// Scores 1 for a city with fewer people than its buildings require.
class PurchasePopulation : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
};

// A new gate city: no city centre may lie closer than the minimum distance.
class LumveyRedoubt : public GenericPlayerAbility {
public:
    struct Data {
        std::int32_t minCityDistance = 5;
    };

    explicit LumveyRedoubt(World& world);
    LumveyRedoubt(const LumveyRedoubt& other);
    ~LumveyRedoubt() override;

    // "minCityDistance", 1 to 9; the rest to the action's reader.
    void deserializeNode(const Node& node) override;
    std::int32_t getMinCityDistance() const { return typeData->minCityDistance; }
    // No city centre within the minimum distance less one. Asserts "targetTile".
    bool isValid(const Tile* targetTile) const override;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
    // The site's score, lowered with the distance from the player's start; 0 for a poor site or
    // a player that wants no cities.
    double scoreSite(const Tile& targetTile) const;

private:
    std::shared_ptr<Data> typeData;
};

// Scores a gate site while the player's gate action is unlocked and usable.
class ActivateLumveyGate : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
};

// Strikes from above where the player's forces stand near enough to follow up.
class OrbitalBombardment : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::VisibleAttackable; }
};

class LumveyArtillery : public OrbitalBombardment {
public:
    using OrbitalBombardment::OrbitalBombardment;
};

// Ranked by the player's units that carry the canticle trait.
class LitanyOfTheDizivuzuvaviv : public GenericPlayerAbility {
public:
    using GenericPlayerAbility::GenericPlayerAbility;
    // -1 without such units, at most the highest rank.
    std::int32_t getRank() const override;
    // Only the required upgrade.
    bool isUnlocked() const override;
    bool hasValidTarget() const override;
    // As an orbital bombardment.
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::VisibleAttackable; }
};

// Takes a wild creature for three times its costs, raised by a tenth per level.
class ConvertWildlife : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    // 0 without a unit on the tile.
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
};

class ForTheKethravelon : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    // 0 without a unit on the tile.
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::VisibleAttackable; }
};

// Priced by the tier of the unit on the target.
class InstallSupportSystem : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Visible; }
};

// Priced like a support system; scored by the strength of the unit on the target.
class Icon : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::OwnUnits; }
};

class IconOfDespair : public Icon {
public:
    using Icon::Icon;
};
class IconOfExcess : public Icon {
public:
    using Icon::Icon;
};
class IconOfFlame : public Icon {
public:
    using Icon::Icon;
};
class IconOfVengeance : public Icon {
public:
    using Icon::Icon;
};
class IconOfWrath : public Icon {
public:
    using Icon::Icon;
};

class Mark : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::OwnUnits; }
};

class MarkOfOskrel : public Mark {
public:
    using Mark::Mark;
};
class MarkOfGlaust : public Mark {
public:
    using Mark::Mark;
};
class MarkOfYsmereth : public Mark {
public:
    using Mark::Mark;
};
class MarkOfQuoravex : public Mark {
public:
    using Mark::Mark;
};

// Turns a city to the player for ten influence per inhabitant.
class SubvertCity : public PlayerAbilityWithTargetCost {
public:
    using PlayerAbilityWithTargetCost::PlayerAbilityWithTargetCost;
    double getTargetCost(const Tile& targetTile) const override;
    // 0 without a unit on the tile.
    double getScore(const Tile* targetTile) const override;

protected:
    CandidateRule getCandidateRule() const override { return CandidateRule::Explored; }
};

} // namespace brennix::world::action
