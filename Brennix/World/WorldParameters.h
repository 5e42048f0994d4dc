#pragma once

#include "Brennix/World/Option.h"
#include "Brennix/World/Options.h"
#include "Ferun/Core/Blueprintable.h"

#include <cstdint>
#include <map>
#include <string>

namespace brennix::world {
class World;
}

namespace brennix::world::parameter {

// The options of one game: one list per set-up option with its chosen entry (read from the
// "WorldParameters" blueprint, chosen by the configuration) and the content switches. The seed,
// players and the other set-up values, and the packet form, join with the world generator and
// the lobby.
class WorldParameters : public ferun::core::Blueprintable {
public:
    explicit WorldParameters(World& world);
    ~WorldParameters() override;

    // Every list node of the element, then the choices from the configuration; a list left
    // empty by the first document fails there.
    void deserialize(const Node& node) override;
    using ferun::core::Blueprintable::deserialize;
    // One list node, named after its list ("paces", "difficulties"); any other name fails.
    void deserializeNode(const Node& node) override;

    void loadFromConfiguration();

    // True for an empty name; otherwise the switch, and false for a name nobody set.
    bool isContentEnabled(const std::string& name) const;
    void setContentEnabled(const std::string& name, bool enabled) { contentSwitches[name] = enabled; }

    double getPaceModifier() const { return getModifierOptions("paces").getActive().getModifier(); }
    double getResourceCostModifier() const { return getModifierOptions("resourceCosts").getActive().getModifier(); }

    // The list read from the node of that name; asserts for a name that is no modifier list.
    const Options<ModifierOption>& getModifierOptions(const std::string& listName) const;
    Options<ModifierOption>& getModifierOptions(const std::string& listName);
    const Options<Difficulty>& getDifficulties() const { return difficulties; }
    const Options<Size>& getSizes() const { return sizes; }
    Options<Size>& getSizes() { return sizes; }

    // Several players share this machine's screen, one after another.
    bool isHotseat() const { return hotseat; }
    void setHotseat(bool next) { hotseat = next; }

    std::uint32_t getTurn() const { return turn; }
    void setTurn(std::uint32_t next) { turn = next; }

private:
    Options<Difficulty> difficulties;
    bool hotseat = false;
    std::map<std::string, bool> contentSwitches;
    // By list node name, in name order.
    std::map<std::string, Options<ModifierOption>> modifierLists;
    Options<Size> sizes;
    std::uint32_t turn = 0;
    World& world;
};

} // namespace brennix::world::parameter
