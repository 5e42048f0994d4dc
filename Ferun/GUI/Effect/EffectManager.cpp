#include "Ferun/GUI/Effect/EffectManager.h"

#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Effect/EffectModel.h"

#include <algorithm>

namespace ferun::gui::effect {

EffectManager::EffectManager(GUI& gui) : gui(gui) {}

EffectManager::~EffectManager() { models.clear(); }

EffectModel* EffectManager::findModel(const Component& component) const
{
    for (const std::unique_ptr<EffectModel>& model : models) {
        if (&model->getComponent() == &component) {
            return model.get();
        }
    }
    return nullptr;
}

void EffectManager::startEffect(Effect& effect, Component& component)
{
    if (!enabled) {
        component.onEffectEnded(effect);
        return;
    }
    restart(effect, component);
}

void EffectManager::restart(Effect& effect, Component& component)
{
    if (EffectModel* model = findModel(component)) {
        if (&model->getEffect() != &effect) {
            component.onEffectEnded(model->getEffect());
            model->setEffect(effect);
        }
        model->refresh();
        return;
    }
    models.push_back(std::make_unique<EffectModel>(*this, component, effect));
}

void EffectManager::stopEffect(EffectModel& model)
{
    const auto entry = std::find_if(models.begin(), models.end(),
                                    [&model](const std::unique_ptr<EffectModel>& m) { return m.get() == &model; });
    if (entry != models.end()) {
        models.erase(entry);
    }
}

void EffectManager::update(double seconds)
{
    // Models started during the pass wait for the next one; a model stopped by a handler
    // during the pass is not touched again.
    std::vector<EffectModel*> pass;
    pass.reserve(models.size());
    for (const std::unique_ptr<EffectModel>& model : models) {
        pass.push_back(model.get());
    }
    const auto alive = [this](EffectModel* model) {
        return std::any_of(models.begin(), models.end(),
                           [model](const std::unique_ptr<EffectModel>& m) { return m.get() == model; });
    };
    for (EffectModel* model : pass) {
        if (!alive(model)) {
            continue;
        }
        Component& component = model->getComponent();
        model->update(seconds);
        component.onEffectUpdated(model->getEffect());
        if (!alive(model) || !model->isFinished()) {
            continue;
        }
        if (component.getEffect() == nullptr || !component.isVisible()) {
            Effect& ended = model->getEffect();
            stopEffect(*model);
            component.onEffectEnded(ended);
        } else if (enabled) {
            restart(*component.getEffect(), component);
        } else {
            component.onEffectEnded(*component.getEffect());
        }
    }
}

} // namespace ferun::gui::effect
