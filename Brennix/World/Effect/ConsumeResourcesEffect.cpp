#include "Brennix/World/Effect/ConsumeResourcesEffect.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world {

void ConsumeResourcesEffect::affect(Tile& tile, const ModifierParameters& modifierParameters) const
{
    FERUN_ASSERT(modifierParameters.getSourcePlayer());
    Player& player = *modifierParameters.getSourcePlayer();
    const double amount = tile.getAttributeValue<attribute::BiomassOnConsume>();
    resource::PlayerResources& resources = resourcesOf(player);
    resources.setBiomass(resources.getBiomass() + amount, true);
    markPlayerUpdated(player);
}

} // namespace brennix::world
