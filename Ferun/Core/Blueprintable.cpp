#include "Ferun/Core/Blueprintable.h"

#include "Ferun/Core/Blueprint.h"

namespace ferun::core {

Blueprintable::~Blueprintable()
{
    if (blueprint != nullptr) {
        blueprint->detach(this);
    }
}

void Blueprintable::onBlueprintBuilt() {}

void Blueprintable::onBlueprintBuild() {}

void Blueprintable::setBlueprint(Blueprint* next)
{
    if (next == blueprint) {
        return;
    }
    if (blueprint != nullptr) {
        blueprint->detach(this);
    }
    blueprint = next;
    if (next != nullptr) {
        next->attach(this);
        next->build(*this);
    }
}

void Blueprintable::applyBlueprint(Blueprint& source) { source.build(*this); }

} // namespace ferun::core
