#pragma once

#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/WorldResourceManager.h"

#include <memory>

namespace brennix::world {

class Modifiers;

// The unit types and the modifiers that act on every unit type before its own. Its blueprint's one key is "defaultModifiers": a missing type always fails, as there
// is no fallback.
class UnitTypeManager : public WorldResourceManager<UnitType> {
public:
    explicit UnitTypeManager(World& world);
    ~UnitTypeManager() override;

    void deserializeNode(const Node& node) override;
    // A blueprint built again replaces the defaults instead of adding to them.
    void onBlueprintBuild() override;

    const Modifiers& getDefaultModifiers() const { return *defaultModifiers; }

private:
    std::unique_ptr<Modifiers> defaultModifiers;
};

} // namespace brennix::world
