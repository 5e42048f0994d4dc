#pragma once

#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

namespace brennix::world {

// The trait types, with an optional fallback type. Its blueprint's one key is "fallback".
//
// A trait's arrival runs its "onTraitAddedModifiers" and its departure its
// "onTraitRemovedModifiers", and those lists may add and remove traits in turn. A chain of them
// that comes back to adding a trait it added may never end: each addition makes a new trait,
// whose arrival runs the lists again, deeper on the stack. Once every type is loaded, the load
// refuses such a chain, naming the file of the first trait on one by name and the chain,
// whatever the conditions of its modifiers. A chain of removals alone ends, each taking a trait
// that is there.
class TraitTypeManager : public WorldResourceManager<TraitType> {
public:
    explicit TraitTypeManager(World& world);
    ~TraitTypeManager() override;

protected:
    void checkLoaded() override;
};

} // namespace brennix::world
