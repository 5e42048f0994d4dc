#pragma once

#include "Ferun/Core/Barrier.h"
#include "Ferun/Video/RenderQueue.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace ferun::video {

class PrimaryCommandBuffer;
class Renderer;
class SecondaryCommandBuffer;

// The render queues of one scene. With multiThreaded set, the queues with items are recorded
// into their secondary command buffers by the caller and the workers together (whole queues
// taken one at a time, largest first within a priority), then executed in the order they were
// added, consecutive queues of one framebuffer sharing one render pass. Without it every
// queue is recorded inline, in the same order, and gives the same picture.
class RenderQueueManager {
public:
    // threadCount recording threads including the caller; 0 counts as 1.
    RenderQueueManager(Video& video, std::uint32_t threadCount);
    RenderQueueManager(const RenderQueueManager&) = delete;
    RenderQueueManager& operator=(const RenderQueueManager&) = delete;
    // Stops and joins the workers, then destroys the queues.
    ~RenderQueueManager();

    // Takes the queue; one with a framebuffer gets its two secondary command buffers. A name
    // that is taken throws and the queue is destroyed.
    RenderQueue& add(std::unique_ptr<RenderQueue> queue);
    RenderQueue& get(const std::string& name) const;
    // Null for a name the manager does not hold.
    RenderQueue* find(const std::string& name) const;
    // Records and executes every queue into the recording command buffer, which may have a
    // render pass open; none is open on return. A recording failure on any thread comes back
    // here, nested in an engine exception, once every thread has finished the phase.
    void render(PrimaryCommandBuffer& commandBuffer);

    const std::vector<std::unique_ptr<RenderQueue>>& getQueues() const { return queues; }
    std::uint32_t getThreadCount() const { return threadCount; }

    bool multiThreaded = true;

private:
    void recordQueues();
    void recordQueue(RenderQueue& queue);
    void runWorker();
    void executePending(PrimaryCommandBuffer& commandBuffer);

    ferun::core::Barrier barrier;
    std::vector<std::unique_ptr<RenderQueue>> queues;
    std::uint32_t nextQueueIndex = 0;
    std::unordered_map<std::string, RenderQueue*> queuesByName;
    std::mutex queueIndexMutex;
    std::vector<RenderQueue*> sortedQueues;
    Renderer& renderer;
    std::vector<SecondaryCommandBuffer*> pendingCommandBuffers;
    std::atomic<bool> stopping{false};
    std::uint32_t threadCount;
    std::vector<std::thread> threads;
    // The first failure of a recording phase, guarded by queueIndexMutex.
    std::exception_ptr failure;
    Video& video;
};

} // namespace ferun::video
