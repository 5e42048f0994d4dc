#pragma once

#include "Brennix/World/Parameter/Option.h"
#include "Brennix/World/Parameter/Options.h"
#include "Ferun/Core/Blueprintable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brennix::world {
class World;
}

namespace brennix::world::parameter {

// The options of one game: one list per set-up option with its chosen entry (read from the
// "WorldParameters" blueprint, chosen by the configuration), the content switches and the
// values that are no lists (seed, turn, turn timer mode, game name, mods). No per-player
// setting lives here: the seats stay in the configuration and the lobby.
class WorldParameters : public ferun::core::Blueprintable {
public:
    explicit WorldParameters(World& world);
    // The lists of the paces and resource costs are held by address.
    WorldParameters(const WorldParameters&) = delete;
    WorldParameters& operator=(const WorldParameters&) = delete;
    ~WorldParameters() override;

    // Every list node of the element, then the choices from the configuration; a list left
    // empty by the first document fails there.
    void deserialize(const Node& node) override;
    // The packet form, in pass 1 of the world's serialization only. Rows newer than the
    // stream's version are neither written nor read. A record that is short or names a
    // visibility past its list makes the packet invalid and changes nothing.
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;
    // One list node, named after its list ("paces", "difficulties"); any other name fails.
    void deserializeNode(const Node& node) override;

    void loadFromConfiguration();

    // True for an empty name; otherwise the switch, and false for a name nobody set.
    bool isContentEnabled(const std::string& name) const;
    void setContentEnabled(const std::string& name, bool enabled) { contentSwitches[name] = enabled; }
    const std::map<std::string, bool>& getContentSwitches() const { return contentSwitches; }

    // Every cost asks these two: their lists are found once, not by name each time.
    double getPaceModifier() const { return paces->getActive().getModifier(); }
    double getResourceCostModifier() const { return resourceCosts->getActive().getModifier(); }

    // The list read from the node of that name; asserts for a name that is no modifier list.
    const Options<ModifierOption>& getModifierOptions(const std::string& listName) const;
    Options<ModifierOption>& getModifierOptions(const std::string& listName);
    const Options<Difficulty>& getDifficulties() const { return difficulties; }
    Options<Difficulty>& getDifficulties() { return difficulties; }
    const Options<Size>& getSizes() const { return sizes; }
    Options<Size>& getSizes() { return sizes; }
    const Options<GameVisibility>& getGameVisibilities() const { return gameVisibilities; }
    Options<GameVisibility>& getGameVisibilities() { return gameVisibilities; }

    // The turn's time limit in seconds, 0 for none. With the adaptive timer it grows by a
    // thirtieth for each city and a sixtieth for each unit of the largest human empire (the
    // two largest counts taken on their own).
    double getTurnTimerDuration() const;
    // Several human players share this machine's screen, one after another: a local game
    // without simultaneous turns and with more than one human player.
    bool isHotseat() const;
    // slider 0 to 1 gives the factors 0.25 to 4; 0.5 gives 1.
    void setAnimationSpeed(float slider);

    bool achievementsEnabled = true;
    std::vector<std::string> mods;
    bool adaptiveTurnTimer = false;
    bool aiControlDisconnectedPlayers = true;
    float animationSpeed = 1.0f;
    bool avoidDuplicateRandomFactions = true;
    std::string gameName;
    bool multiplayer = false;
    bool multiplayerMapEditor = false;
    bool quests = false;
    std::uint32_t seed = 0;
    bool simultaneousTurns = true;

    std::uint32_t getTurn() const { return turn; }
    void setTurn(std::uint32_t next) { turn = next; }
    std::uint32_t getSeed() const { return seed; }
    void setSeed(std::uint32_t next) { seed = next; }

private:
    // The packet rows in their fixed order, for writing and for reading.
    template <typename Visitor>
    void visitRows(Visitor& rows);

    Options<Difficulty> difficulties;
    // Ordered by name, so the packet lists them the same way on every run.
    std::map<std::string, bool> contentSwitches;
    Options<GameVisibility> gameVisibilities;
    // By list node name, in name order.
    std::map<std::string, Options<ModifierOption>> modifierLists;
    // Two of those lists; the lists are made with the parameters and never leave the map.
    const Options<ModifierOption>* paces = nullptr;
    const Options<ModifierOption>* resourceCosts = nullptr;
    Options<Size> sizes;
    std::uint32_t turn = 0;
    World& world;
};

} // namespace brennix::world::parameter
