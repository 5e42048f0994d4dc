#pragma once

#include "Ferun/Core/ResourceFactory.h"
#include "Ferun/GUI/Effect/Effect.h"

namespace ferun::gui::effect {

class EffectManager;

// Makes the effects of the manager's files, bound to the manager for their affectors.
class EffectFactory : public ferun::core::ResourceFactory<Effect> {
public:
    explicit EffectFactory(EffectManager& manager) : manager(manager) {}

    std::unique_ptr<Effect> create(const std::string& name, const std::filesystem::path& path) override
    {
        return std::make_unique<Effect>(manager, name, path);
    }

private:
    EffectManager& manager;
};

} // namespace ferun::gui::effect
