#pragma once

#include "Ferun/Core/Vector.h"

namespace ferun::video {
class CommandBuffer;
}

namespace ferun::gui {
class Component;
}

namespace ferun::gui::effect {

class Effect;
class EffectManager;

// One effect running on one component: its time and progress. While it runs the component
// counts as hidden for input and its parent draws it through the model.
class EffectModel {
public:
    EffectModel(EffectManager& manager, Component& component, Effect& effect);
    // Unlinks the component.
    ~EffectModel();
    EffectModel(const EffectModel&) = delete;
    EffectModel& operator=(const EffectModel&) = delete;

    // Starts the new effect from its beginning.
    void setEffect(Effect& next);
    void update(double seconds);
    bool isFinished() const;
    // Takes a new picture of the component once pictures are drawn; until then nothing.
    void refresh() {}
    // Draws the component's picture; nothing until pictures are drawn.
    void render(ferun::video::CommandBuffer&) {}

    Component& getComponent() const { return component; }
    Effect& getEffect() const { return *effect; }
    double getElapsed() const { return elapsed; }
    double getProgress() const { return progress; }
    const ferun::core::Vector& getPosition() const { return position; }
    void setPosition(const ferun::core::Vector& value) { position = value; }

private:
    double elapsed = 0.0;
    double progress = 0.0;
    Component& component;
    Effect* effect;
    EffectManager& manager;
    ferun::core::Vector position;
};

} // namespace ferun::gui::effect
