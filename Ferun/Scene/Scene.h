#pragma once

#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/View.h"

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ferun::core {
class BlueprintManager;
class UpdateQueueManager;
} // namespace ferun::core
namespace ferun::video {
class CommandBuffer;
}

namespace ferun::scene {

// The root of one scene graph and the View of the nodes below it: it owns the scene's
// blueprints, its factory, its update queues ("Serial", then "Parallel0" to "Parallel4") and
// a deletion list of nodes waiting until they say they may go. The owner (the game's scene)
// sets the camera, light and shadow map and keeps owning them.
class Scene : public Container, public View {
public:
    // The names of the update queues, in the order they run.
    static const std::vector<std::string>& getUpdateQueueNames();

    Scene(ferun::video::Video& video, ferun::audio::Audio* audio);
    // Stops the update queues, then deletes every node on the deletion list whether or not
    // it would say it may go.
    ~Scene() override;

    // Enqueues the tree, runs the queues with the frame time, then deletes the nodes of the
    // deletion list that say they may go (front to back; the others keep their order).
    void update(double frameTime) override;
    // Walks the tree into the draw list, then records every drawable in that order: each is
    // bound (its uniforms filled) and drawn.
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    // The tree walk alone: the draw list starts anew.
    void render() override;
    // Records the drawables the last walk put into one queue, in walk order (a queue drawn in
    // a render pass of its own, such as the shadow casters).
    void renderQueue(ferun::video::CommandBuffer& commandBuffer, const std::string& queue);

    // Takes ownership; safe from update-queue workers.
    void addToDeletionQueue(std::unique_ptr<Component> component);
    void setFactory(std::unique_ptr<Factory> next);

    // Called by a node's render walk: the drawable goes into the named queue's list.
    void addToRenderQueue(const std::string& queue, ferun::video::Renderable& drawable);

    Camera* getCamera() const override { return camera; }
    Light* getLight() const override { return light; }
    ShadowMap* getShadowMap() const override { return shadowMap; }
    void setCamera(Camera* value) { camera = value; }
    void setLight(Light* value) { light = value; }
    void setShadowMap(ShadowMap* value) { shadowMap = value; }

    ferun::audio::Audio* getAudio() const { return audio; }
    ferun::core::BlueprintManager& getBlueprintManager() const { return *blueprintManager; }
    ferun::core::Core& getCore() const { return core; }
    Factory& getFactory() const { return *factory; }
    ferun::core::UpdateQueueManager& getUpdateQueueManager() const { return *updateQueueManager; }
    ferun::video::Video& getVideo() const { return video; }
    std::size_t getDeletionQueueSize() const { return deletionList.size(); }
    // The queues the tree was last walked into: (queue name, drawable) in walk order.
    const std::vector<std::pair<std::string, ferun::video::Renderable*>>& getDrawList() const { return drawList; }

private:
    ferun::audio::Audio* audio;
    std::unique_ptr<ferun::core::BlueprintManager> blueprintManager;
    Camera* camera = nullptr;
    ferun::core::Core& core;
    std::vector<std::unique_ptr<Component>> deletionList;
    std::mutex deletionListMutex;
    std::unique_ptr<Factory> factory;
    Light* light = nullptr;
    ShadowMap* shadowMap = nullptr;
    std::unique_ptr<ferun::core::UpdateQueueManager> updateQueueManager;
    ferun::video::Video& video;
    std::vector<std::pair<std::string, ferun::video::Renderable*>> drawList;
};

} // namespace ferun::scene
