#include "Ferun/Scene/Scene.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/CPU.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Scene/ParallelUpdateWalk.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::scene {

const std::vector<std::string>& Scene::getUpdateQueueNames()
{
    static const std::vector<std::string> names = {"Serial",    "Parallel0", "Parallel1",
                                                   "Parallel2", "Parallel3", "Parallel4"};
    return names;
}

Scene::Scene(ferun::video::Video& video, ferun::audio::Audio* audio)
    : Container(this), audio(audio), core(video.getCore()), video(video)
{
    blueprintManager = std::make_unique<ferun::core::BlueprintManager>();
    factory = std::make_unique<Factory>(this);
    const unsigned threads = ferun::core::CPU::getHardwareConcurrency();
    renderQueueManager = std::make_unique<ferun::video::RenderQueueManager>(video, threads);
    updateQueueManager = std::make_unique<ferun::core::UpdateQueueManager>(threads);
    for (const std::string& name : getUpdateQueueNames()) {
        // "Serial" runs its items one after the other; the parallel queues use every thread.
        updateQueueManager->add(std::make_unique<ferun::core::UpdateQueue>(name, name == "Serial" ? 1 : threads));
    }
    updateWalk = std::make_unique<ParallelUpdateWalk>(*updateQueueManager);
}

Scene::~Scene()
{
    updateWalk.reset();
    updateQueueManager.reset();
    renderQueueManager.reset();
    factory.reset();
    // Deleted in order, each leaving the tree as it goes.
    while (!deletionList.empty()) {
        deletionList.erase(deletionList.begin());
    }
    blueprintManager.reset();
}

void Scene::enqueueUpdate() { updateWalk->run(*this); }

void Scene::update(double frameTime)
{
    ferun::core::ScopedTimer timer("Scene::update", 0.1, slowUpdateLog);
    enqueueUpdate();
    updateQueueManager->run(frameTime);
    // Additions happen only on the workers during the run, which has ended: no lock.
    for (auto entry = deletionList.begin(); entry != deletionList.end();) {
        if ((*entry)->isDeletable()) {
            entry = deletionList.erase(entry);
        } else {
            ++entry;
        }
    }
}

void Scene::render(ferun::video::CommandBuffer& commandBuffer)
{
    ferun::core::ScopedTimer timer("Scene::render", 0.05, slowRenderLog);
    render();
    // The queues record into secondary buffers and begin passes of their own: only a frame's
    // primary buffer can take them.
    FERUN_ASSERT_MSG(commandBuffer.getLevel() == ferun::video::CommandBuffer::primaryLevel,
                     "A scene is drawn into a primary command buffer.");
    renderQueueManager->render(static_cast<ferun::video::PrimaryCommandBuffer&>(commandBuffer));
}

void Scene::render()
{
    drawList.clear();
    for (const std::unique_ptr<ferun::video::RenderQueue>& queue : renderQueueManager->getQueues()) {
        queue->items.clear();
    }
    Container::render();
}

void Scene::renderQueue(ferun::video::CommandBuffer& commandBuffer, const std::string& queue)
{
    for (const auto& [name, drawable] : drawList) {
        if (name == queue) {
            drawable->bind(commandBuffer);
            drawable->render(commandBuffer);
        }
    }
}

void Scene::addToRenderQueue(const std::string& queue, ferun::video::Renderable& drawable)
{
    drawList.emplace_back(queue, &drawable);
    if (ferun::video::RenderQueue* held = renderQueueManager->find(queue)) {
        held->items.push_back(&drawable);
    }
}

void Scene::addToDeletionQueue(std::unique_ptr<Component> component)
{
    const std::lock_guard lock(deletionListMutex);
    deletionList.push_back(std::move(component));
}

void Scene::clearDeletionQueue()
{
    std::vector<std::unique_ptr<Component>> deleted;
    {
        const std::lock_guard lock(deletionListMutex);
        deleted.swap(deletionList);
    }
    // In order, each leaving the tree as it goes.
    while (!deleted.empty()) {
        deleted.erase(deleted.begin());
    }
}

void Scene::setFactory(std::unique_ptr<Factory> next) { factory = std::move(next); }

} // namespace ferun::scene
