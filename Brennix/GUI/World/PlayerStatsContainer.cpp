#include "Brennix/GUI/World/PlayerStatsContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Label.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace brennix::gui::world {

namespace {

// The sum of a table's values, whole numbers as they are shown.
template <typename Value>
std::string statisticsTotal(const std::map<std::string, Value>& table)
{
    double total = 0.0;
    for (const auto& [name, value] : table) {
        total += static_cast<double>(value);
    }
    // Statistics come from saves and peers, and doubles summed long enough leave every integer's
    // range: a total past a 32-bit figure shows as the bound, never as the unspecified result of
    // rounding it into an integer, and a total that is no number shows as 0.
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    const double bounded = std::isnan(total) ? 0.0 : std::clamp(total, lowest, highest);
    return ferun::core::toString(static_cast<long long>(std::llround(bounded)));
}

} // namespace

PlayerStatsContainer::PlayerStatsContainer(GUI& gui, const brennix::world::Player& player)
    : ferun::gui::Container(gui), world(gui.getWorld()), playerID(player.getID())
{
    registerComponent("buildingsConstructedLabel", buildingsConstructedLabel);
    registerComponent("damageDealtLabel", damageDealtLabel);
    registerComponent("damageTakenLabel", damageTakenLabel);
    registerComponent("resourcesAccumulatedLabel", resourcesAccumulatedLabel);
    registerComponent("unitsCreatedLabel", unitsCreatedLabel);
    registerComponent("unitsKilledLabel", unitsKilledLabel);
    registerComponent("unitsLostLabel", unitsLostLabel);
    setBlueprint(&gui.getBlueprintManager().get("World/PlayerStatsContainer", true));
    refresh();
}

PlayerStatsContainer::~PlayerStatsContainer() = default;

void PlayerStatsContainer::refresh()
{
    const brennix::world::Player* player = world.getPlayerManager().find(playerID);
    if (player == nullptr) {
        return;
    }
    const brennix::world::Statistics& statistics = player->getStatistics();
    const auto show = [](ferun::gui::Label* label, const std::string& text) {
        label->setCaption(ferun::core::UTF32String(text));
    };
    show(buildingsConstructedLabel, statisticsTotal(statistics.getBuildingsAdded()));
    show(damageDealtLabel, statisticsTotal(statistics.getDamageDealt()));
    show(damageTakenLabel, statisticsTotal(statistics.getDamageTaken()));
    show(resourcesAccumulatedLabel, statisticsTotal(statistics.getResourcesGained()));
    show(unitsCreatedLabel, statisticsTotal(statistics.getUnitsAdded()));
    show(unitsKilledLabel, statisticsTotal(statistics.getUnitsKilled()));
    show(unitsLostLabel, statisticsTotal(statistics.getUnitsLost()));
}

} // namespace brennix::gui::world
