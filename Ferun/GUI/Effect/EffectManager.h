#pragma once

#include "Ferun/Core/XMLResourceManager.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/Video/RendererListener.h"

#include <array>
#include <memory>
#include <vector>

namespace ferun::video {
class Texture;
}

namespace ferun::gui {
class Component;
class GUI;
} // namespace ferun::gui

namespace ferun::gui::effect {

class AffectorFactory;
class EffectModel;

// The GUI's effects by name (from "GUI/Effects") and the models running them, at most one per
// component, advanced once per GUI update in the order they were started. It also keeps the
// pool of offscreen textures the models draw their components into: a texture given back
// waits until its frame slot comes round again, so the GPU never reads one being reused.
class EffectManager : public ferun::core::XMLResourceManager<Effect>, public ferun::video::RendererListener {
public:
    // Frame slots whose released textures are kept apart.
    static constexpr std::size_t frameSlots = 2;

    explicit EffectManager(GUI& gui);
    ~EffectManager() override;

    void startEffect(Effect& effect, Component& component);
    // Removes and destroys the model without telling anyone.
    void stopEffect(EffectModel& model);
    void update(double seconds);

    // A texture of the pool, the last one given back first.
    ferun::video::Texture& acquireTexture();
    // Back to the pool once the current frame slot comes round again.
    void releaseTexture(ferun::video::Texture& texture);
    using ferun::video::RendererListener::onMessage;
    void onMessage(const ferun::video::RendererFrameSubmitted& message) override;

    const std::vector<std::unique_ptr<EffectModel>>& getModels() const { return models; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool value) { enabled = value; }
    AffectorFactory& getAffectorFactory() const { return *affectorFactory; }
    GUI& getGUI() const { return gui; }
    const std::vector<ferun::video::Texture*>& getFreeTextures() const { return freeTextures; }
    const std::vector<ferun::video::Texture*>& getReleasedTextures(std::size_t slot) const
    {
        return releasedTextures[slot];
    }
    // Every texture the pool has made: free, waiting and in use.
    std::size_t getTextureCount() const { return textureCount; }

private:
    EffectModel* findModel(const Component& component) const;
    bool contains(const EffectModel* model) const;
    // The model is still running and was not started during the current update pass.
    bool isInPass(const EffectModel* model) const;
    // Steps 2 and 3 of a start: an existing model switches effect, else a new one is made.
    void restart(Effect& effect, Component& component);
    std::size_t getCurrentSlot() const;

    std::unique_ptr<AffectorFactory> affectorFactory;
    std::vector<ferun::video::Texture*> freeTextures;
    bool enabled = true;
    std::vector<std::unique_ptr<EffectModel>> models;
    // While update runs: the models started since it began, which wait for the next pass.
    bool updating = false;
    std::vector<const EffectModel*> startedDuringPass;
    GUI& gui;
    std::array<std::vector<ferun::video::Texture*>, frameSlots> releasedTextures;
    std::size_t textureCount = 0;
};

} // namespace ferun::gui::effect
