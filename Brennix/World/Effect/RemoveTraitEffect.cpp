#include "Brennix/World/Effect/RemoveTraitEffect.h"

#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Type/Trait/Traits.h"

namespace brennix::world {

void RemoveTraitEffect::affect(Traitable& holder, const ModifierParameters&) const
{
    holder.getTraits().remove(getTraitType().ferun::core::XMLResource::getName());
}

std::string RemoveTraitEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
