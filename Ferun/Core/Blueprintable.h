#pragma once

#include "Ferun/Core/Serializable.h"

namespace ferun::core {

class Blueprint;

// An object that a blueprint configures: the blueprint's elements reach deserializeNode as if
// the object were read from the blueprint's files. An attached object is configured anew each
// time its blueprint is built again, so edited blueprints take effect while the game runs.
class Blueprintable : public Serializable {
public:
    Blueprintable() = default;
    // The blueprint keeps a pointer to the object; a copy would not be attached and the
    // original's pointer would be shared, so objects that blueprints configure stay put.
    Blueprintable(const Blueprintable&) = delete;
    Blueprintable& operator=(const Blueprintable&) = delete;
    ~Blueprintable() override;

    // Called after a blueprint has fed all its elements to the object.
    virtual void onBlueprintBuilt();
    // Called before a blueprint feeds its elements, so the object can drop what an earlier
    // build set up.
    virtual void onBlueprintBuild();
    // Attaches to the blueprint (or to none) and builds the object from it at once.
    virtual void setBlueprint(Blueprint* next);

    // Builds the object once from the blueprint without attaching to it.
    void applyBlueprint(Blueprint& source);

    Blueprint* getBlueprint() const { return blueprint; }

private:
    Blueprint* blueprint = nullptr;
};

} // namespace ferun::core
