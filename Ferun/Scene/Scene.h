#pragma once

#include "Ferun/Core/LogThrottle.h"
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
class RenderQueueManager;
} // namespace ferun::video

namespace ferun::scene {

class ParallelUpdateWalk;

// The root of one scene graph and the View of the nodes below it: it owns the scene's
// blueprints, its factory, its render queues, its update queues ("Serial", then "Parallel0"
// to "Parallel4") and a deletion list of nodes waiting until they say they may go. The owner (the game's scene)
// sets the camera, light and shadow map and keeps owning them.
class Scene : public Container, public View {
public:
    // The names of the update queues, in the order they run.
    static const std::vector<std::string>& getUpdateQueueNames();

    Scene(ferun::video::Video& video, ferun::audio::Audio* audio);
    // Stops the update queues, then deletes every node on the deletion list whether or not
    // it would say it may go.
    ~Scene() override;

    // Walks the tree into the update queues on the queues' threads: each queue receives what
    // a walk on one thread gives, in the same order.
    void enqueueUpdate() override;
    // Enqueues the tree, runs the queues with the frame time, then deletes the nodes of the
    // deletion list that say they may go (front to back; the others keep their order).
    void update(double frameTime) override;
    // Walks the tree, then has the render-queue manager record and execute its queues into
    // the frame's primary command buffer (their binding fills the drawables' uniforms on the
    // recording threads).
    void render(ferun::video::CommandBuffer& commandBuffer) override;
    // The tree walk alone: the draw list and the queues' item lists start anew.
    void render() override;
    // Records the drawables the last walk put into one queue, in walk order, into a pass the
    // caller has open: for owners that draw a queue the manager does not hold themselves.
    void renderQueue(ferun::video::CommandBuffer& commandBuffer, const std::string& queue);

    // Takes ownership; safe from update-queue workers.
    void addToDeletionQueue(std::unique_ptr<Component> component);
    // Deletes every node on the deletion list at once, whether or not it says it may go: what
    // it waited for (a world that is gone) will not come.
    void clearDeletionQueue();
    void setFactory(std::unique_ptr<Factory> next);

    // Called by a node's render walk: the drawable goes into the draw list and, when the
    // render-queue manager holds a queue of that name, into that queue's items.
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
    ferun::video::RenderQueueManager& getRenderQueueManager() const { return *renderQueueManager; }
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
    std::unique_ptr<ferun::video::RenderQueueManager> renderQueueManager;
    ShadowMap* shadowMap = nullptr;
    std::unique_ptr<ferun::core::UpdateQueueManager> updateQueueManager;
    std::unique_ptr<ParallelUpdateWalk> updateWalk;
    ferun::video::Video& video;
    std::vector<std::pair<std::string, ferun::video::Renderable*>> drawList;
    // A scene too heavy for the frame rate is slow every frame: one line in a while says so.
    ferun::core::LogThrottle slowUpdateLog;
    ferun::core::LogThrottle slowRenderLog;
};

} // namespace ferun::scene
