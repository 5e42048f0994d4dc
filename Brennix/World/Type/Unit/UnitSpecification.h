#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace brennix::world {

class Player;
class UnitType;
class World;

// A group of units to be made: their type, how many, their shown name and token, the range
// their ranks are drawn from, whether they can be captured and by whom. Factions list their starting
// units this way, quest objectives and world events the units they spawn. Copied by value.
class UnitSpecification : public ferun::core::Serializable {
public:
    // Every member at its default, no type.
    explicit UnitSpecification(World& world);
    // One unit of the type.
    explicit UnitSpecification(const UnitType& type);

    // Reads the keys, then refuses a rank range whose minimum exceeds its maximum: the rank
    // draw of such a range has no answer.
    void deserialize(const Node& node) override;
    using ferun::core::Serializable::deserialize;
    // "capturable", "count", "name", "rankMin", "rankMax", "token", "type" (looked up with the
    // unit-type registry's fallback); any other key is only a warning.
    void deserializeNode(const Node& node) override;

    // Asserts "type".
    const UnitType& getType() const;
    const UnitType* findType() const { return type; }
    bool isCapturable() const { return capturable; }
    // The players that may capture the units made from it; empty for anyone who may capture at
    // all. Set in code only: a quest gives its units to its own player to recover.
    const std::set<const Player*>& getCapturableBy() const { return capturableBy; }
    std::uint32_t getCount() const { return count; }
    const std::string& getName() const { return name; }
    std::uint32_t getRankMin() const { return rankMin; }
    std::uint32_t getRankMax() const { return rankMax; }
    const std::string& getToken() const { return token; }
    World& getWorld() const { return *world; }

    // For groups sized and ranked in code, as the map generator's guards and packs are.
    void setCapturable(bool next) { capturable = next; }
    void setCapturableBy(std::set<const Player*> next) { capturableBy = std::move(next); }
    void setCount(std::uint32_t next) { count = next; }
    void setName(const std::string& next) { name = next; }
    void setToken(const std::string& next) { token = next; }
    // Asserts a minimum no greater than the maximum.
    void setRanks(std::uint32_t minimum, std::uint32_t maximum);

private:
    bool capturable = false;
    std::set<const Player*> capturableBy;
    std::uint32_t count = 1;
    std::string name;
    std::uint32_t rankMin = 0;
    std::uint32_t rankMax = 0;
    std::string token;
    const UnitType* type = nullptr;
    World* world;
};

} // namespace brennix::world
