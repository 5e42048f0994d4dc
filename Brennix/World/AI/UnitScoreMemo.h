#pragma once

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Unit/Weapon.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace brennix::world {

class Tile;
class TileManager;
class Unit;

class Player;

namespace action {
class Action;
class Attack;
class FoundCity;
}

namespace ai {

// What the scores of one unit's candidates ask again and again, kept by the worker that scores
// them while the order agent scores: the unit's ranges, its most movement and hitpoints, and what
// its attacks would do to each target. A unit's many moves ask about the same few targets from
// many tiles; a target's forecasts (everything its expected damage needs but the tile attacked
// from) are worked out the first time, and each tile then asks only its lines of fire. The world
// stands still while the agent scores, and a worker forgets all it kept when its scoring moves on
// to another unit and when the scoring ends, so every score is the one asking the unit gives.
class UnitScoreMemo {
    // A weapon's forecast against one target.
    struct Armed {
        const Weapon* weapon;
        Weapon::Forecast forecast;
    };
    // For one player, what is known around each tile (see findNearest): two bytes a tile, the
    // one for attacks and the one for captures. Whatever a worker writes there is true of the
    // world standing still, so the workers of a pass share them without order.
    struct NearestTable {
        const Player* player = nullptr;
        std::size_t count = 0;
        std::unique_ptr<std::atomic<std::uint8_t>[]> bytes;
    };

public:
    // What the workers' memos of one pass share: each unit's forecasts for each target, and what
    // is known of the units around each tile for each player, worked out by whichever worker asks
    // first (the same whoever does). Only looked up: nothing of it is listed in its order.
    class Shared {
    public:
        // Not while a scope uses it.
        void clear();

    private:
        friend class UnitScoreMemo;
        // The forecasts by unit and target tile, spread over locks of their own: the workers
        // look them up and add them all the time, and a single lock held them up.
        struct alignas(64) ForecastShard {
            std::mutex mutex;
            std::map<std::pair<const Unit*, std::uint32_t>, std::vector<Armed>> forecasts;
        };
        static constexpr std::size_t forecastShardCount = 16;
        ForecastShard& getForecastShard(const Unit& unit, std::uint32_t tileID);

        std::array<ForecastShard, forecastShardCount> forecastShards;
        // Guards the looks around the tiles.
        std::mutex mutex;
        // The looks around the tiles, by player; a table is only added while the pass lasts.
        std::vector<NearestTable> nearest;
    };

    // Opens the calling worker's memo for the scoring of one pass, sharing the forecasts when
    // given somewhere to, and forgets it after.
    class Scope {
    public:
        explicit Scope(Shared* shared = nullptr);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
    };

    // The calling worker's memo while a scope is open; null elsewhere.
    static UnitScoreMemo* find();

    // What a move's score asks of its unit whatever the tile it is scored for: its actor and
    // actions, and the traits and strategy modifiers that steer it. Move::getScore fills them in
    // the first time (known), and they stay until another action is asked about.
    struct MoveFacts {
        bool known = false;
        const Unit* unit = nullptr;
        const Player* player = nullptr;
        const Tile* own = nullptr;
        const action::Attack* attack = nullptr;
        const action::Action* heal = nullptr;
        const action::Action* foundCity = nullptr;
        // The founding when it is a city founding whose score may be above 0 (its site scores
        // are asked), else any other kind of founding (its scores are asked).
        const action::FoundCity* siteFounding = nullptr;
        const action::Action* founding = nullptr;
        bool hunting = false;
        bool flyer = false;
        bool hovering = false;
        bool marches = false;
        bool seeking = false;
        double support = 0.0;
        // The map, whose copy of the occupants tells the tiles around a target that hold a unit.
        const TileManager* tiles = nullptr;
        // The destination of the unit's own claim among its offered ones (null: none), and its
        // score there; a candidate whose score cannot reach the least of that with the agent's
        // factor never becomes the unit's order.
        const Tile* ownDestination = nullptr;
        double ownDestinationScore = 0.0;
    };
    MoveFacts& getMoveFacts(const action::Action& move);

    // The attack's getTargetScore(from, targetTile).
    double getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile);
    // The same for the target tile of the id, which is read only the first time the unit asks
    // about it.
    double getTargetScore(const action::Attack& attack, const Tile& from, const Tile& targetTile, std::uint32_t targetID);
    // The tile's getCapturableUnit(player, false) for the tile of the id, read the first time a
    // unit of the player asks about it: the moves of all the player's units look beside their
    // many targets for a unit to take.
    const Unit* getCapturableUnit(const Tile& tile, std::uint32_t tileID, const Player& player);
    // At least getTargetScore(attack, from, targetTile, targetID) from any tile: the rating of a
    // damage that takes all the target's hitpoints. A move's score weighs every target in reach
    // of its tile and passes over those whose best cannot raise the best one found.
    // Asked once for each target of the unit: it is the same from every tile.
    double getTargetScoreBound(const action::Attack& attack, const Tile& targetTile, std::uint32_t targetID);
    // The unit's getRangeMax, getRangeMin, getMovementMax and getHitpointsMax.
    std::uint32_t getRangeMax(const Unit& unit);
    std::uint32_t getRangeMin(const Unit& unit);
    double getMovementMax(const Unit& unit);
    double getHitpointsMax(const Unit& unit);

    // Whether a unit the player may attack (getAttackableUnit(player, false)) stands on a tile of
    // the range list of the tile; true beyond TileManager::neighborIDReach and where the map's
    // ids do not tell. A move's score looks for targets around every tile it is scored for, and
    // late in a game most of those tiles have nobody to attack around them: how far the nearest
    // such unit stands is found once a tile for the pass (the scope's, when it shares nothing),
    // for every unit of the player, and a score that finds none within its reach passes over
    // the look.
    bool hasAttackableInRange(const TileManager& tiles, const Tile& tile, std::uint32_t range, const Player& player)
    {
        const int known = &player == nearestPlayer && tile.getID() < nearestCount
                              ? tell(nearestBytes[2 * std::size_t{tile.getID()}].load(std::memory_order_relaxed), range)
                              : unknown;
        return known != unknown ? known == 1 : findNearest(tiles, tile, range, player, false);
    }
    // The same for a unit the player may capture (getCapturableUnit(player, false)).
    bool hasCapturableInRange(const TileManager& tiles, const Tile& tile, std::uint32_t range, const Player& player)
    {
        const int known = &player == nearestPlayer && tile.getID() < nearestCount
                              ? tell(nearestBytes[2 * std::size_t{tile.getID()} + 1].load(std::memory_order_relaxed), range)
                              : unknown;
        return known != unknown ? known == 1 : findNearest(tiles, tile, range, player, true);
    }

private:
    // The attackable unit on a tile (none: null), its forecasts, its most hitpoints once asked
    // for, and the scores of the last few damages rated against it (the tiles around give one of
    // a few: none, far or close).
    struct Target {
        static constexpr std::size_t ratings = 3;

        std::uint32_t stamp = 0;
        std::uint32_t start = 0;
        const Unit* unit = nullptr;
        bool maximumKnown = false;
        // The bound of getTargetScoreBound, once asked.
        bool boundKnown = false;
        std::uint8_t rated = 0;
        std::uint8_t next = 0;
        double hitpointsMax = 0.0;
        double bound = 0.0;
        std::array<double, ratings> damages{};
        std::array<double, ratings> scores{};
        // The forecasts from start on are worked out.
        bool armed = false;
    };

    // The attackable unit on the tile of the id as the attack's unit sees it; null for none.
    Target* findTarget(const action::Attack& attack, const Tile& targetTile, std::uint32_t targetID);
    // The target's most hitpoints, asked once: every rating of it needs them, and the units
    // around a target of one unit's ask again (kept by the target's tile for the whole scope).
    double getTargetHitpointsMax(Target& target, std::uint32_t tileID);
    // What every forecast of the unit against the target asks of the two: the target's part kept
    // with its most hitpoints, the unit's living members while the unit is selected.
    Weapon::Sizes getSizes(const Unit& unit, const Target& target, std::uint32_t tileID);

    // Appends the forecasts of the unit's enabled weapons against the target on the tile of the
    // id, and an entry without a weapon.
    void addForecasts(const Unit& unit, const Target& target, const Tile& targetTile, std::uint32_t tileID);
    // Forgets what was kept about another unit.
    void select(const Unit& unit);
    void forget();
    // Forgets everything, the attack's actor as well.
    void clear();

    Shared* shared = nullptr;
    const Unit* owner = nullptr;
    const action::Action* lastMove = nullptr;
    MoveFacts moveFacts;
    const action::Attack* lastAttack = nullptr;
    const Unit* lastAttackUnit = nullptr;
    bool rangesKnown = false;
    bool movementKnown = false;
    bool hitpointsKnown = false;
    bool carriersKnown = false;
    int carriers = 0;
    std::uint32_t rangeMax = 0;
    std::uint32_t rangeMin = 0;
    double movementMax = 0.0;
    double hitpointsMax = 0.0;
    // By the target's tile id, valid with this stamp.
    std::vector<Target> targets;
    // By the target's tile id, the sizes of the unit there once asked (null: not yet): its most
    // members and hitpoints, and a member's; forgotten only when the scope ends.
    struct TargetMaximum {
        const Unit* unit = nullptr;
        double members = 0.0;
        double hitpointsMax = 0.0;
        double memberHitpointsMax = 0.0;
    };
    TargetMaximum& getTargetMaximum(const Unit& target, std::uint32_t tileID);
    std::vector<TargetMaximum> targetMaxima;
    // By tile id, the unit there that the player may capture once asked (no player: not yet);
    // forgotten only when the scope ends.
    struct Capturable {
        const Player* player = nullptr;
        const Unit* unit = nullptr;
    };
    std::vector<Capturable> capturables;
    // By tile id, the unit there that the player may attack once asked (no player: not yet);
    // forgotten only when the scope ends. The units of one player ask about the same targets.
    struct Attackable {
        const Player* player = nullptr;
        const Unit* unit = nullptr;
    };
    std::vector<Attackable> attackables;
    // The tile's getAttackableUnit(player, false), read the first time a unit of the player asks.
    const Unit* getAttackableUnit(const Tile& tile, std::uint32_t tileID, const Player& player);
    // By tile id, for one player, what is known of the nearest unit the player may attack, and
    // of the nearest it may capture: the least range whose list of the tile holds one (1 to
    // reach), noneWithin with the range up to which none does, cannotTell where the map's ids do
    // not match the tile's lists, 0 while nothing was looked at. A look goes only as far as the
    // range asked. Kept in the pass's shared memo when there is one (every worker scores units
    // of every player, and each would look again), else by this memo until the scope ends.
    static constexpr std::uint32_t reach = 4;
    static constexpr std::uint8_t noneWithin = 0x10;
    static constexpr std::uint8_t cannotTell = 0xFF;
    // Whether the range holds one by what is known: 1, 0, or unknown.
    static constexpr int unknown = -1;
    static int tell(std::uint8_t kept, std::uint32_t range)
    {
        if (kept == cannotTell || range > reach) {
            return 1;
        }
        if (kept >= 1 && kept <= reach) {
            return kept <= range ? 1 : 0;
        }
        return (kept & noneWithin) != 0 && range <= (kept & 0x0FU) ? 0 : unknown;
    }
    // Looks further than what is known, keeps it and answers.
    bool findNearest(const TileManager& tiles, const Tile& tile, std::uint32_t range, const Player& player, bool capturable);
    std::vector<NearestTable> nearest;
    // The last player's table.
    const Player* nearestPlayer = nullptr;
    std::atomic<std::uint8_t>* nearestBytes = nullptr;
    std::size_t nearestCount = 0;
    std::uint32_t stamp = 0;
    // Each target's forecasts, one per enabled weapon in the unit's order, each target's closed
    // by an entry without a weapon.
    std::vector<Armed> forecasts;
};

} // namespace ai
} // namespace brennix::world
