#include "Brennix/World/Effect/AddTraitEffect.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Type/Trait/Traits.h"

namespace brennix::world {

void AddTraitEffect::affect(Traitable& holder, const ModifierParameters& parameters) const
{
    if (parameters.existingTraits != nullptr) {
        const auto found = parameters.existingTraits->find(this);
        if (found != parameters.existingTraits->end() && found->second != nullptr) {
            holder.getTraits().addShared(*found->second);
            return;
        }
    }
    std::unique_ptr<Trait> trait = makeTrait(getTraitType(), parameters);
    Trait* made = trait.get();
    if (parameters.existingTraits != nullptr) {
        // The table is the caller's, handed over as const parameters; the pass fills it.
        const_cast<ModifierParameters::ExistingTraits&>(*parameters.existingTraits)[this] = made;
    }
    holder.getTraits().add(std::move(trait));
}

} // namespace brennix::world
