#include "Brennix/World/TraitEffect.h"

#include "Ferun/Core/Exception.h"

namespace brennix::world {

std::string TraitEffect::getDescription(const ModifierParameters&) const { return {}; }

const TraitType& TraitEffect::getTraitType() const
{
    FERUN_ASSERT(traitType);
    return *traitType;
}

} // namespace brennix::world
