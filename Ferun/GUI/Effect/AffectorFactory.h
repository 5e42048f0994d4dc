#pragma once

#include "Ferun/Core/Serializable.h"

#include <memory>

namespace ferun::gui::effect {

class Affector;
class EffectManager;

// Makes the affector an element of an effect file names: "colorAffector", "scaleAffector" or
// "translationAffector"; any other name gives none. It keeps no state, so effects loading on
// several threads share it.
class AffectorFactory {
public:
    explicit AffectorFactory(EffectManager& manager) : manager(manager) {}
    virtual ~AffectorFactory() = default;

    virtual std::unique_ptr<Affector> create(const ferun::core::Serializable::Node& node);

    EffectManager& getManager() const { return manager; }

private:
    EffectManager& manager;
};

} // namespace ferun::gui::effect
