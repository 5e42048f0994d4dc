#include "Ferun/GUI/Effect/EffectModel.h"

#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Effect/Effect.h"

#include <cmath>

namespace ferun::gui::effect {

EffectModel::EffectModel(EffectManager& manager, Component& component, Effect& effect)
    : component(component), effect(&effect), manager(manager), position(component.getPosition())
{
    component.setEffectModel(this);
}

EffectModel::~EffectModel()
{
    if (component.getEffectModel() == this) {
        component.setEffectModel(nullptr);
    }
}

void EffectModel::setEffect(Effect& next)
{
    effect = &next;
    progress = 0.0;
    elapsed = 0.0;
}

void EffectModel::update(double seconds)
{
    // The first step is never zero, so an effect started in this frame still moves.
    if (elapsed == 0.0) {
        seconds = 0.000001;
    }
    elapsed += seconds;
    const double duration = effect->getDuration();
    if (effect->getLoops() != 0 && elapsed >= effect->getLoops() * duration) {
        progress = 1.0;
    } else if (duration > 0.0) {
        progress = std::fmod(elapsed, duration) / duration;
    }
}

bool EffectModel::isFinished() const
{
    return effect->getLoops() != 0 && elapsed >= static_cast<double>(effect->getLoops()) * effect->getDuration();
}

} // namespace ferun::gui::effect
