#pragma once

#include "Ferun/Core/LogThrottle.h"
#include "Ferun/Video/RenderQueue.h"

#include <array>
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
// within a priority and dealt out in turn, each thread taking its own before it takes the
// smallest part left in the largest other share, so that a thread the system wakes late
// leaves its share to the others instead of holding up the frame.
// The secondary buffers belong to the parts, per frame slot: the k-th part in drawing order is
// recorded into the slot's k-th buffer, whichever thread takes it, with command memory of the
// buffer's own, its own layout slot (so the pipeline layout copy whose counts the driver keeps
// per bind) and its own uniform-buffer lists. A frame shaped like the last one of its slot
// builds nothing, however its parts fall to the threads, and the buffers never outnumber the
// parts of the largest frame; the driver's commands of a buffer are freed and counted by
// whoever records it next, never while another thread records into the same memory or binds
// through the same layout.
// Parts are executed in list order. The caller plans the parts, then wakes the workers and
// starts recording; it never waits for the workers to arrive: a worker that the system wakes
// late joins in or finds nothing left, and the caller only waits for the parts in other
// threads' hands. Without multiThreaded every queue is recorded inline, in the same order, and
// gives the same picture.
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

    // Takes the queue. A name that is taken throws and the queue is destroyed.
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
    // The secondary buffers of one frame slot, one a part: they grow to the most parts a frame of
    // that slot has been cut into, and no further.
    std::size_t getCommandBufferCount(std::uint32_t frame) const { return partBuffers[frame].size(); }
    // The threads, the caller among them, that recorded a part of the last render: 0 without
    // multiThreaded. Fewer than getThreadCount when the system ran some workers too late to
    // take a part, as it may when it wakes them on processors already busy.
    std::uint32_t getRecordingThreadCount() const { return recordingThreads; }

    bool multiThreaded = true;

private:
    // A run of one queue's items recorded into one secondary command buffer.
    struct Part {
        RenderQueue* queue;
        std::size_t first;
        std::size_t end;
        // The part's place among the parts of all queues in drawing order, and so its buffer.
        std::size_t drawingIndex;
        std::size_t queueIndex;
        // A queue recorded whole sorts its items on the recording thread; a queue cut into
        // parts has them sorted by the first thread that records one of them (putInOrder).
        bool whole;
    };
    // The states of queueOrders.
    static constexpr std::uint32_t unordered = 0;
    static constexpr std::uint32_t ordering = 1;
    static constexpr std::uint32_t ordered = 2;

    void planParts();
    // Takes and records parts until none is left or one has failed. threadIndex: 0 for the
    // caller, 1 and up for the workers.
    void recordParts(std::uint32_t threadIndex);
    void recordPart(const Part& part, SecondaryCommandBuffer& commandBuffer);
    // Sorts the items of a queue cut into parts, once a phase, on the first thread to ask; the
    // others wait until the list is in order.
    void putInOrder(std::size_t queueIndex);
    void runWorker(std::uint32_t threadIndex);
    // Starts the workers on the phase just opened (or on stopping).
    void wakeWorkers();
    void stopWorkers();
    void executePending(PrimaryCommandBuffer& commandBuffer);
    // Executes the queues from executedQueues on in add order, recording those drawn inline, and
    // ends the last render pass. recordedOnly: stops before a queue drawn inline or one with a
    // part not recorded yet, and leaves the last render pass open.
    void executeQueues(PrimaryCommandBuffer& commandBuffer, bool recordedOnly);

    std::vector<std::unique_ptr<RenderQueue>> queues;
    // What is left of one thread's share of parts: positions front up to back in its own
    // sequence of parts (t, t + threadCount, ...).
    struct Share {
        std::uint32_t front = 0;
        std::uint32_t back = 0;
    };

    // Per thread, the parts it has not taken yet; guarded by queueIndexMutex.
    std::vector<Share> shares;
    // The threads that have taken a part this frame; guarded by queueIndexMutex while the
    // phase is open.
    std::uint32_t recordingThreads = 0;
    // Bumped to wake the workers once a frame's parts are planned (or to stop): they wait for it
    // to change. The caller does not wait for them: it records from the start, and a worker that
    // wakes late joins in or, once the phase is closed, finds nothing to take.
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
    // Per queue (in add order), whether its list is in order for this phase's parts: sorting
    // 10,000 items' meshes takes the calling thread as long as recording hundreds of them, so
    // it is done in the phase, on the threads recording the list.
    std::unique_ptr<std::atomic<std::uint32_t>[]> queueOrders;
    std::size_t queueOrderCount = 0;
    // For each queue (in add order), how many parts it was recorded in this frame.
    std::vector<std::size_t> partCounts;
    // Per part in drawing order, set once its buffer is recorded (never for a part that failed).
    std::unique_ptr<std::atomic<bool>[]> partsRecorded;
    std::size_t partsRecordedCount = 0;
    // The queues of this frame executed so far, and their parts.
    std::size_t executedQueues = 0;
    std::size_t drawnParts = 0;
    // Per frame slot, the parts' buffers in drawing order (Part::drawingIndex), built on the
    // calling thread before a phase.
    std::array<std::vector<std::unique_ptr<SecondaryCommandBuffer>>, 2> partBuffers;
    // Per slot, how many buffers at the front hold commands not yet reset: the ones past this
    // frame's parts are reset as it is planned, so that what they hold goes back at once.
    std::array<std::size_t, 2> filledBuffers{};
    // The frame slot of this phase.
    std::uint32_t phaseFrame = 0;
    Renderer& renderer;
    std::vector<SecondaryCommandBuffer*> pendingCommandBuffers;
    std::atomic<bool> stopping{false};
    std::uint32_t threadCount;
    std::vector<std::thread> threads;
    // The first failure of a recording phase, guarded by queueIndexMutex.
    std::exception_ptr failure;
    // Slow queues, whichever they are, are logged once in a while (from any recording thread).
    ferun::core::LogThrottle slowQueueLog;
    Video& video;
};

} // namespace ferun::video
