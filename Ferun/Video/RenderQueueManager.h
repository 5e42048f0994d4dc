#pragma once

#include "Ferun/Video/RenderQueue.h"

#include <atomic>
#include <cstddef>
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
// into secondary command buffers by the caller and the workers together, then executed in the
// order they were added, consecutive queues of one framebuffer sharing one render pass. A list
// much longer than the frame's share of one thread is cut into consecutive parts, each into a
// buffer of its own, so that the threads end together; the parts are ordered largest first
// within a priority and dealt out in turn, each thread taking its own before it helps another,
// so that from one frame to the next a thread records the same buffers (their commands were
// made and are freed on that thread, and it binds through its own layout copies). Parts are
// executed in list order. The caller starts recording as soon as it has woken the workers and
// never waits for them to arrive: a worker that the system wakes late joins in or finds nothing
// left, and the caller only waits for the parts in other threads' hands. Without multiThreaded
// every queue is recorded inline, in the same order, and gives the same picture.
class RenderQueueManager {
public:
    // A list is cut so that every thread gets about this many parts of the frame's items...
    static constexpr std::size_t partsPerThread = 4;
    // ...but no part is shorter than this, as each costs a buffer begin, the queue's bind and
    // its items' first binds.
    static constexpr std::size_t minimumPartSize = 128;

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
    // A run of one queue's items recorded into one secondary command buffer.
    struct Part {
        RenderQueue* queue;
        std::size_t first;
        std::size_t end;
        SecondaryCommandBuffer* commandBuffer;
        // A queue recorded whole sorts its items on the recording thread; a queue cut into
        // parts has them sorted before the phase.
        bool whole;
    };

    void planParts();
    // Takes and records parts until none is left or one has failed. threadIndex: 0 for the
    // caller, 1 and up for the workers.
    void recordParts(std::uint32_t threadIndex);
    void recordPart(const Part& part, std::uint32_t threadIndex);
    void runWorker(std::uint32_t threadIndex);
    void executePending(PrimaryCommandBuffer& commandBuffer);

    std::vector<std::unique_ptr<RenderQueue>> queues;
    // What is left of one thread's share of parts: positions front up to back in its own
    // sequence of parts (t, t + threadCount, ...).
    struct Share {
        std::uint32_t front = 0;
        std::uint32_t back = 0;
    };

    // Per thread, the parts it has not taken yet; guarded by queueIndexMutex.
    std::vector<Share> shares;
    // Bumped to start a phase (or to stop): the workers wait for it to change. The caller does
    // not wait for them: it records from the start, and a worker that wakes late joins in or,
    // once the phase is closed, finds nothing to take.
    std::atomic<std::uint32_t> phaseGeneration{0};
    // Whether parts may be taken; guarded by queueIndexMutex.
    bool phaseOpen = false;
    // Parts of the phase not yet recorded (parts left untaken after a failure count as done);
    // the phase ends when it reaches 0.
    std::atomic<std::size_t> unfinishedParts{0};
    std::unordered_map<std::string, RenderQueue*> queuesByName;
    std::mutex queueIndexMutex;
    // This phase's parts in recording order.
    std::vector<Part> parts;
    // For each queue (in add order), how many parts it was recorded in this frame.
    std::vector<std::size_t> partCounts;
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
