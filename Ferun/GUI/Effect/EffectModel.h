#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/GUIMesh.h"

namespace ferun::video {
class CommandBuffer;
class Texture;
} // namespace ferun::video

namespace ferun::gui {
class Component;
}

namespace ferun::gui::effect {

class Effect;
class EffectManager;

// One effect running on one component. The component is drawn once into an offscreen texture
// with a margin of 8 GUI units on every side, and the model shows that picture as one quad
// whose colour multiplier, scale and translation the effect's affectors set from the progress.
// While it runs the component counts as hidden for input and its parent draws the model.
class EffectModel {
public:
    // The picture's margin around the component, in GUI units.
    static constexpr float margin = 8;

    // Takes a texture, draws the component into it and applies the effect at progress 0.
    EffectModel(EffectManager& manager, Component& component, Effect& effect);
    // Unlinks the component and gives the texture back.
    ~EffectModel();
    EffectModel(const EffectModel&) = delete;
    EffectModel& operator=(const EffectModel&) = delete;

    // Starts the new effect from its beginning and applies it once.
    void setEffect(Effect& next);
    void update(double seconds);
    bool isFinished() const;
    // Draws the component into a fresh texture with the renderer's command buffer of the
    // frame being recorded; nothing while effects are off or there is no frame to record.
    void refresh();
    // The same with a command buffer outside any render pass.
    void refresh(ferun::video::CommandBuffer& commandBuffer);
    // Draws the picture in place of the component.
    void render(ferun::video::CommandBuffer& commandBuffer);

    Component& getComponent() const { return component; }
    Effect& getEffect() const { return *effect; }
    double getElapsed() const { return elapsed; }
    double getProgress() const { return progress; }
    const ferun::core::Vector& getColor() const { return color; }
    void setColor(const ferun::core::Vector& value) { color = value; }
    const ferun::core::Vector& getScale() const { return scale; }
    void setScale(const ferun::core::Vector& value) { scale = value; }
    const ferun::core::Vector& getTranslation() const { return translation; }
    void setTranslation(const ferun::core::Vector& value) { translation = value; }
    const ferun::core::Vector& getPosition() const { return position; }
    void setPosition(const ferun::core::Vector& value) { position = value; }
    ferun::video::Texture* getTexture() const { return texture; }

private:
    double elapsed = 0.0;
    double progress = 0.0;
    ferun::core::Vector color{1, 1, 1, 1};
    Component& component;
    Effect* effect;
    EffectManager& manager;
    GUIMesh mesh;
    ferun::core::Vector position;
    ferun::core::Vector scale{1, 1, 1, 1};
    ferun::video::Texture* texture = nullptr;
    ferun::core::Vector translation{0, 0, 0, 1};
};

} // namespace ferun::gui::effect
