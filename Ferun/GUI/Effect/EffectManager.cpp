#include "Ferun/GUI/Effect/EffectManager.h"

#include "Ferun/GUI/Component.h"
#include "Ferun/GUI/Effect/AffectorFactory.h"
#include "Ferun/GUI/Effect/EffectFactory.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace ferun::gui::effect {

EffectManager::EffectManager(GUI& gui)
    : ferun::core::XMLResourceManager<Effect>(std::make_unique<EffectFactory>(*this)),
      affectorFactory(std::make_unique<AffectorFactory>(*this)), gui(gui)
{
    gui.getVideo().getRenderer().getListeners().add(*this);
}

EffectManager::~EffectManager()
{
    models.clear();
    ferun::video::Video& video = gui.getVideo();
    ferun::video::TextureManager& textures = video.getTextureManager();
    const auto retire = [&](const std::vector<ferun::video::Texture*>& list) {
        for (ferun::video::Texture* texture : list) {
            if (std::unique_ptr<ferun::video::Texture> owned = textures.remove(texture->getName())) {
                video.getDeletionQueue().add(std::move(owned));
            }
        }
    };
    for (const std::vector<ferun::video::Texture*>& released : releasedTextures) {
        retire(released);
    }
    retire(freeTextures);
    affectorFactory.reset();
    clearFromListeners();
}

EffectModel* EffectManager::findModel(const Component& component) const
{
    for (const std::unique_ptr<EffectModel>& model : models) {
        if (&model->getComponent() == &component) {
            return model.get();
        }
    }
    return nullptr;
}

bool EffectManager::contains(const EffectModel* model) const
{
    return std::any_of(models.begin(), models.end(),
                       [model](const std::unique_ptr<EffectModel>& m) { return m.get() == model; });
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
    if (updating) {
        startedDuringPass.push_back(models.back().get());
    }
}

bool EffectManager::isInPass(const EffectModel* model) const
{
    // A model started during the pass may sit where a stopped one was: its address alone does not
    // tell the two apart.
    return contains(model) &&
           std::find(startedDuringPass.begin(), startedDuringPass.end(), model) == startedDuringPass.end();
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
    updating = true;
    startedDuringPass.clear();
    struct PassEnd {
        EffectManager& manager;
        ~PassEnd()
        {
            manager.updating = false;
            manager.startedDuringPass.clear();
        }
    } passEnd{*this};
    for (EffectModel* model : pass) {
        if (!isInPass(model)) {
            continue;
        }
        Component& component = model->getComponent();
        model->update(seconds);
        component.onEffectUpdated(model->getEffect());
        if (!isInPass(model) || !model->isFinished()) {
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

std::size_t EffectManager::getCurrentSlot() const
{
    return gui.getVideo().getRenderer().getCurrentFrame() % frameSlots;
}

ferun::video::Texture& EffectManager::acquireTexture()
{
    if (!freeTextures.empty()) {
        ferun::video::Texture* texture = freeTextures.back();
        freeTextures.pop_back();
        return *texture;
    }
    ferun::video::Video& video = gui.getVideo();
    auto texture = std::make_unique<ferun::video::Texture>(video, "", ferun::core::Vector(0, 0, 0, 1),
                                                           ferun::video::TextureFormat::R8G8B8A8Unorm);
    ++textureCount;
    // The texture manager owns it, under a name made of its address.
    return *video.getTextureManager().add(std::move(texture));
}

void EffectManager::releaseTexture(ferun::video::Texture& texture)
{
    releasedTextures[getCurrentSlot()].push_back(&texture);
}

void EffectManager::onMessage(const ferun::video::RendererFrameSubmitted&)
{
    // The renderer has waited for this slot's fence: the GPU is done with what it released.
    std::vector<ferun::video::Texture*>& released = releasedTextures[getCurrentSlot()];
    for (ferun::video::Texture* texture : released) {
        texture->release();
        freeTextures.push_back(texture);
    }
    released.clear();
}

} // namespace ferun::gui::effect
