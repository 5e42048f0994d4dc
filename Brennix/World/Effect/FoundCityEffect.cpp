#include "Brennix/World/Effect/FoundCityEffect.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

void FoundCityEffect::affect(Tile& tile, const ModifierParameters& parameters) const
{
    Player* player = parameters.getSourcePlayer();
    FERUN_ASSERT(player);
    City& city = *cityManagerOf(getWorld()).add(std::make_unique<City>(*player, tile));
    city.found();
    markResourcesChanged(*player);
    invalidateVisibilityOfAllPlayers(*player);
}

} // namespace brennix::world
