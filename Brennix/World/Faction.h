#pragma once

#include "Brennix/World/ActorType.h"

namespace brennix::world {

// The type of a player. Its economy, starting resources and units, music and quests join with
// the players; the auxiliary flag orders the faction registry (normal factions first).
class Faction : public ActorType {
public:
    Faction(World& world, const std::string& name, const std::filesystem::path& path);
    ~Faction() override;

    std::string getKeyPrefix() const override { return "Factions/"; }
    void load() override;
    void deserializeNode(const Node& node) override;

    // Normal factions before auxiliary ones, then by shown name.
    bool isListedBefore(const Faction& other) const;
    bool isAuxiliary() const { return auxiliary; }

private:
    bool auxiliary = false;
};

} // namespace brennix::world
