#include "Brennix/GUI/World/PlayerStatsContainer.h"

#include "Brennix/GUI/GUI.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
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
#include <type_traits>

namespace brennix::gui::world {

namespace {

// Statistics come from saves and peers, and doubles summed long enough leave every integer's
// range: a figure past a 32-bit one shows as the bound, never as the unspecified result of
// converting it into an integer, and a figure that is no number shows as 0.
double bounded(double value)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return std::isnan(value) ? 0.0 : std::clamp(value, lowest, highest);
}

// Whole figures round down: 12.7 damage is 12 dealt. Adding 0 turns a negative zero into the
// plain one, which shows without a sign.
std::string floored(double value) { return ferun::core::toString(std::floor(bounded(value)) + 0.0); }

// Amounts of resources are cut toward zero.
std::string truncated(double value) { return ferun::core::toString(static_cast<std::int32_t>(bounded(value))); }

// Counts add up past a 32-bit figure in a wider sum and show at most its bound.
std::uint64_t add(std::uint64_t total, std::uint32_t value) { return total + value; }
double add(double total, double value) { return total + value; }
std::string shownTotal(std::uint64_t total)
{
    return ferun::core::toString(static_cast<unsigned long long>(
        std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max())));
}
std::string shownTotal(double total) { return floored(total); }
std::string shownValue(std::uint32_t value) { return ferun::core::toString(static_cast<unsigned long long>(value)); }
std::string shownValue(double value) { return floored(value); }

// The statistics name types as saves and peers wrote them: a name the registry does not know
// shows its fallback type's, and in a registry without one the name as it stands.
template <typename Manager>
std::string shownTypeName(const Manager& types, const std::string& name)
{
    if (const auto* type = types.find(name)) {
        return type->getLocalizedName();
    }
    if (types.getFallbackName().empty()) {
        return name;
    }
    return types.get(name, true).getLocalizedName();
}

// A total over types: the caption is the sum, the hint one line per type under its shown name,
// in byte order of the names. Two types of one shown name make one line with the later value;
// both count towards the total.
template <typename Value, typename Manager>
void setBreakdownLabel(ferun::gui::Label& label, const std::map<std::string, Value>& series, const Manager& types)
{
    using Total = std::conditional_t<std::is_integral_v<Value>, std::uint64_t, double>;
    std::map<std::string, Value> byShownName;
    Total total{};
    for (const auto& [name, value] : series) {
        byShownName[shownTypeName(types, name)] = value;
        total = add(total, value);
    }
    std::string hint;
    for (const auto& [name, value] : byShownName) {
        hint += (hint.empty() ? "" : "<br/>") + name + ": " + shownValue(value);
    }
    label.setCaption(ferun::core::UTF32String(shownTotal(total)));
    label.setHint(hint);
}

// The resources in the statistics' own order, each behind its icon.
void setResourcesLabel(ferun::gui::Label& label, const std::map<std::string, double>& series)
{
    std::string hint;
    double total = 0.0;
    for (const auto& [name, amount] : series) {
        hint += (hint.empty() ? "" : "<br/>") + ("<string name='Attributes/" + name + "Icon'/> ") + truncated(amount);
        total += amount;
    }
    label.setCaption(ferun::core::UTF32String(truncated(total)));
    label.setHint(hint);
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
    const brennix::world::BuildingTypeManager& buildingTypes = world.getBuildingTypeManager();
    const brennix::world::UnitTypeManager& unitTypes = world.getUnitTypeManager();
    setBreakdownLabel(*buildingsConstructedLabel, statistics.getBuildingsAdded(), buildingTypes);
    setBreakdownLabel(*damageDealtLabel, statistics.getDamageDealt(), unitTypes);
    setBreakdownLabel(*damageTakenLabel, statistics.getDamageTaken(), unitTypes);
    setResourcesLabel(*resourcesAccumulatedLabel, statistics.getResourcesGained());
    setBreakdownLabel(*unitsCreatedLabel, statistics.getUnitsAdded(), unitTypes);
    setBreakdownLabel(*unitsKilledLabel, statistics.getUnitsKilled(), unitTypes);
    setBreakdownLabel(*unitsLostLabel, statistics.getUnitsLost(), unitTypes);
}

} // namespace brennix::gui::world
