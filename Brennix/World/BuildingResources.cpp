#include "Brennix/World/BuildingResources.h"

#include "Brennix/World/Building.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityResources.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/ResourceYields.h"

#include <algorithm>

namespace brennix::world::resource {

void BuildingResources::reset()
{
    block<Resources>(*this).clear();
    block<ResourcesFromAdjacentBuildings>(*this).clear();
    block<ResourcesFromBuildings>(*this).clear();
    block<ResourcesFromDestruction>(*this).clear();
    block<ResourcesFromFeatures>(*this).clear();
    block<ResourcesFromShortage>(*this).clear();
}

namespace {

// The stock resources a harmed headquarters and a shortage take their share of.
template <typename F>
void forEachOutput(F&& f)
{
    f(BiomassPerTurn{});
    f(EnergyPerTurn{});
    f(FoodPerTurn{});
    f(InfluencePerTurn{});
    f(OrePerTurn{});
    f(ProductionPerTurn{});
    f(RequisitionsPerTurn{});
    f(ResearchPerTurn{});
}

} // namespace

void BuildingResources::update()
{
    reset();
    building.setUpdated();
    if (!building.isActive()) {
        return;
    }
    ResourcesFromBuildings& own = block<ResourcesFromBuildings>(*this);
    static_cast<AllResources&>(own) = evaluateYields(building);

    const City* city = building.findCity();
    const double destruction = city != nullptr ? finiteOrZero(city->getResources().getDestruction()) : 0.0;
    const double shortage =
        finiteOrZero(building.getPlayer().getResources().getShortageFactor(static_cast<const AllResources&>(own)));
    ResourcesFromDestruction& destroyed = block<ResourcesFromDestruction>(*this);
    ResourcesFromShortage& short_ = block<ResourcesFromShortage>(*this);
    forEachOutput([&](auto quantity) {
        using Q = decltype(quantity);
        const double output = std::max(get<Q>(own), 0.0);
        get<Q>(destroyed) = output * std::clamp(destruction, -1.0, 0.0);
        get<Q>(short_) = (output + get<Q>(destroyed)) * (std::clamp(shortage, 0.0, 1.0) - 1.0);
    });
    Resources& totals = block<Resources>(*this);
    totals += own;
    totals += destroyed;
    totals += short_;
}

} // namespace brennix::world::resource
