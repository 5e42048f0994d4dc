#pragma once

#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/WorldResourceManager.h"
#include "Ferun/Core/Vector.h"

#include <string>
#include <vector>

namespace brennix::world {

// The factions and the player colours, in the order the blueprint lists them: players are
// offered the first colours nobody uses, and colour messages name an entry by its name.
class FactionManager : public WorldResourceManager<Faction> {
public:
    struct Color {
        std::string name;
        ferun::core::Vector color{0.0f, 0.0f, 0.0f, 1.0f};
    };

    explicit FactionManager(World& world);
    ~FactionManager() override;

    // "colors" with one "color" child per entry (other children are skipped); there is no
    // fallback faction.
    void deserializeNode(const Node& node) override;
    void onBlueprintBuild() override;
    // Normal factions first, each part by shown name.
    void sortByShownNames(std::vector<std::string> shownNames) override;

    const std::vector<Color>& getColors() const { return colors; }

private:
    std::vector<Color> colors;
};

} // namespace brennix::world
