#pragma once

#include "Ferun/Core/DataManager.h"
#include "Ferun/GUI/Effect/Effect.h"

#include <memory>
#include <vector>

namespace ferun::gui {
class Component;
class GUI;
} // namespace ferun::gui

namespace ferun::gui::effect {

class EffectModel;

// The GUI's effects by name and the models running them, at most one per component, advanced
// once per GUI update in the order they were started.
class EffectManager : public ferun::core::DataManager<Effect> {
public:
    explicit EffectManager(GUI& gui);
    ~EffectManager() override;

    void startEffect(Effect& effect, Component& component);
    // Removes and destroys the model without telling anyone.
    void stopEffect(EffectModel& model);
    void update(double seconds);

    const std::vector<std::unique_ptr<EffectModel>>& getModels() const { return models; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }

private:
    EffectModel* findModel(const Component& component) const;
    // Steps 2 and 3 of a start: an existing model switches effect, else a new one is made.
    void restart(Effect& effect, Component& component);

    bool enabled = true;
    std::vector<std::unique_ptr<EffectModel>> models;
    GUI& gui;
};

} // namespace ferun::gui::effect
