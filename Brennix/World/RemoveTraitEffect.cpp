#include "Brennix/World/RemoveTraitEffect.h"

#include "Brennix/World/TraitType.h"
#include "Brennix/World/Traitable.h"
#include "Brennix/World/Traits.h"

namespace brennix::world {

void RemoveTraitEffect::affect(Traitable& holder, const ModifierParameters&) const
{
    holder.getTraits().remove(getTraitType().ferun::core::XMLResource::getName());
}

std::string RemoveTraitEffect::getDescription(const ModifierParameters&) const { return {}; }

} // namespace brennix::world
