#include "Ferun/Video/RenderQueueManager.h"

#include "Ferun/Core/CPU.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/ScopedTimer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/SecondaryCommandBuffer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Video.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>

namespace ferun::video {

namespace {

std::uint32_t atLeastOne(std::uint32_t count) { return std::max<std::uint32_t>(count, 1); }

// The drawing rectangle as the render pass takes it: the larger corner first.
std::array<ferun::core::Vector, 2> cornersOf(const ferun::core::Box& box) { return {box.getMax(), box.getMin()}; }

// Items of one mesh together, so that its buffers are bound once; the order among equal
// meshes is kept, so that overlapping items draw as they do inline. A list already in order,
// as most are from one frame to the next, is only checked.
void sortItems(RenderQueue& queue)
{
    const auto byMesh = [](const Renderable* left, const Renderable* right) {
        return std::less<const Mesh*>()(left->getMesh(), right->getMesh());
    };
    if (!std::is_sorted(queue.items.begin(), queue.items.end(), byMesh)) {
        std::stable_sort(queue.items.begin(), queue.items.end(), byMesh);
    }
}

// A sleeping thread takes tens of microseconds to wake: the caller, waiting at the end of a
// phase for the parts in other hands, first watches the count for about this many checks. A
// worker that has finished sleeps at once: the next phase is a frame away, and watching for it
// would only burn the processor time the other threads are recording with.
constexpr int recordingSpinChecks = 4000;

// Returns once value is no longer old.
template <typename T>
void awaitChangeFrom(const std::atomic<T>& value, T old, int spinChecks)
{
    for (int check = 0; check < spinChecks; ++check) {
        if (value.load(std::memory_order_acquire) != old) {
            return;
        }
        ferun::core::CPU::relax();
    }
    while (value.load(std::memory_order_acquire) == old) {
        value.wait(old, std::memory_order_acquire);
    }
}

} // namespace

RenderQueueManager::RenderQueueManager(Video& video, std::uint32_t threadCount)
    : renderer(video.getRenderer()), threadCount(atLeastOne(threadCount)), video(video)
{
    static_assert(std::tuple_size_v<decltype(partBuffers)> == Renderer::framesInFlight);
    try {
        for (std::uint32_t index = 1; index < this->threadCount; ++index) {
            threads.emplace_back([this, index] { runWorker(index); });
        }
    } catch (...) {
        stopWorkers();
        throw;
    }
}

RenderQueueManager::~RenderQueueManager()
{
    stopWorkers();
    queuesByName.clear();
    queues.clear();
}

void RenderQueueManager::stopWorkers()
{
    stopping = true;
    wakeWorkers();
    for (std::thread& thread : threads) {
        thread.join();
    }
    threads.clear();
}

// The caller wakes every worker itself, though on a virtual machine each sleeping worker costs
// the call about 16 microseconds (some 60 items' recording). A worker woken by another that goes
// straight on to record is often queued on the waker's processor and waits until the scheduler
// moves one of them: woken in a chain or a tree (each woken worker waking the next ones), about
// half the workers missed the frame and it took twice as long; with each waker yielding after
// its wake, it was still slower than waking them all here. Under load a quarter to a half of the
// workers the caller wakes run on the caller's own processor, many of them only once the frame
// is over. Keeping the workers off that processor with an affinity mask set before the wake
// raised the threads recording a frame from about 6.0 to 6.6 of 8 but did not shorten it, and
// the caller is on another processor in most frames, so the mask costs a system call per worker
// nearly every frame.
void RenderQueueManager::wakeWorkers()
{
    phaseGeneration.fetch_add(1, std::memory_order_release);
    phaseGeneration.notify_all();
}

RenderQueue& RenderQueueManager::add(std::unique_ptr<RenderQueue> queue)
{
    FERUN_ASSERT_MSG(queuesByName.find(queue->getName()) == queuesByName.end(),
                     "Render queue \"" + queue->getName() + "\" already added.");
    RenderQueue& added = *queue;
    queuesByName.emplace(added.getName(), &added);
    queues.push_back(std::move(queue));
    return added;
}

RenderQueue& RenderQueueManager::get(const std::string& name) const
{
    const auto queue = queuesByName.find(name);
    FERUN_ASSERT_MSG(queue != queuesByName.end(), "Render queue \"" + name + "\" not found.");
    return *queue->second;
}

RenderQueue* RenderQueueManager::find(const std::string& name) const
{
    const auto queue = queuesByName.find(name);
    return queue != queuesByName.end() ? queue->second : nullptr;
}

void RenderQueueManager::render(PrimaryCommandBuffer& commandBuffer)
{
    recordingThreads = 0;
    for (const std::unique_ptr<RenderQueue>& queue : queues) {
        if (queue->framebuffer != nullptr && !queue->framebuffer->isBuilt()) {
            queue->framebuffer->build();
        }
    }
    // Whatever happens below, the next frame starts with empty lists and no phase state.
    struct Cleanup {
        RenderQueueManager& manager;
        ~Cleanup()
        {
            {
                // A worker that wakes late takes nothing from here on.
                std::lock_guard<std::mutex> lock(manager.queueIndexMutex);
                manager.phaseOpen = false;
            }
            for (const std::unique_ptr<RenderQueue>& queue : manager.queues) {
                queue->items.clear();
            }
            manager.parts.clear();
            manager.partCounts.clear();
            manager.pendingCommandBuffers.clear();
            manager.shares.clear();
            manager.failure = nullptr;
            manager.executedQueues = 0;
            manager.drawnParts = 0;
        }
    } cleanup{*this};

    if (multiThreaded) {
        planParts();
        if (!parts.empty()) {
            unfinishedParts.store(parts.size(), std::memory_order_relaxed);
            {
                std::lock_guard<std::mutex> lock(queueIndexMutex);
                phaseOpen = true;
            }
            // The workers are woken once the plan is complete, so that each takes a part as soon
            // as it runs. Woken before, the first ones would watch for the plan through the whole
            // wake call and sleep again before it came, and one that the system put on the
            // caller's processor would hold up the very plan it watched for.
            if (threadCount > 1) {
                wakeWorkers();
            }
            recordParts(0);
            // While the last parts are recorded elsewhere, the queues whose parts are all done
            // are executed in order, so that little is left to do once the last one is.
            std::exception_ptr executing;
            for (std::size_t left = unfinishedParts.load(std::memory_order_acquire); left != 0;
                 left = unfinishedParts.load(std::memory_order_acquire)) {
                if (executing == nullptr) {
                    try {
                        executeQueues(commandBuffer, true);
                    } catch (...) {
                        // Given to the caller once no other thread records.
                        executing = std::current_exception();
                    }
                }
                awaitChangeFrom(unfinishedParts, left, recordingSpinChecks);
            }
            {
                std::lock_guard<std::mutex> lock(queueIndexMutex);
                phaseOpen = false;
            }
            if (executing != nullptr && failure == nullptr) {
                std::rethrow_exception(executing);
            }
        }
        if (failure != nullptr) {
            // The frame is given up: a render pass begun for the queues executed so far is closed.
            if (executedQueues != 0 && commandBuffer.getFramebuffer() != nullptr) {
                commandBuffer.getRenderPass()->end(commandBuffer);
            }
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                FERUN_THROW("Could not record the render queues.");
            }
        }
    }
    executeQueues(commandBuffer, false);
}

void RenderQueueManager::executeQueues(PrimaryCommandBuffer& commandBuffer, bool recordedOnly)
{
    for (; executedQueues < queues.size(); ++executedQueues) {
        const std::size_t queueIndex = executedQueues;
        const std::unique_ptr<RenderQueue>& queue = queues[queueIndex];
        const bool drawn = !queue->items.empty() && queue->enabled;
        if (recordedOnly && drawn) {
            // A queue drawn inline waits for the end of the phase, as does one with a part not
            // recorded yet.
            if (queue->framebuffer == nullptr) {
                return;
            }
            for (std::size_t part = drawnParts; part < drawnParts + partCounts[queueIndex]; ++part) {
                if (!partsRecorded[part].load(std::memory_order_acquire)) {
                    return;
                }
            }
        }
        ferun::core::ScopedTimer timer("Render queue " + queue->getName() + " (" +
                                           ferun::core::toString(static_cast<unsigned long>(queue->items.size())) +
                                           " items)",
                                       0.05, slowQueueLog);
        if (commandBuffer.getFramebuffer() != queue->framebuffer) {
            if (commandBuffer.getFramebuffer() != nullptr) {
                executePending(commandBuffer);
                commandBuffer.getRenderPass()->end(commandBuffer);
            }
            if (queue->framebuffer != nullptr && queue->framebuffer->isBuilt()) {
                const std::array<ferun::core::Vector, 2> corners =
                    queue->area ? cornersOf(*queue->area) : std::array<ferun::core::Vector, 2>{};
                queue->framebuffer->getRenderPass()->begin(
                    {{queue->clearColor.r, queue->clearColor.g, queue->clearColor.b, queue->clearColor.a},
                     commandBuffer,
                     multiThreaded ? static_cast<std::uint32_t>(VK_SUBPASS_CONTENTS_SECONDARY_COMMAND_BUFFERS) : 0u,
                     *queue->framebuffer,
                     queue->area ? &corners : nullptr});
            }
        }
        if (drawn) {
            if (queue->framebuffer != nullptr && multiThreaded) {
                for (std::size_t part = drawnParts; part < drawnParts + partCounts[queueIndex]; ++part) {
                    pendingCommandBuffers.push_back(partBuffers[phaseFrame][part].get());
                }
                drawnParts += partCounts[queueIndex];
            } else {
                queue->bind(commandBuffer);
                queue->render(commandBuffer);
            }
        }
        queue->items.clear();
    }
    if (!recordedOnly && commandBuffer.getFramebuffer() != nullptr) {
        executePending(commandBuffer);
        commandBuffer.getRenderPass()->end(commandBuffer);
    }
}

void RenderQueueManager::executePending(PrimaryCommandBuffer& commandBuffer)
{
    if (!pendingCommandBuffers.empty()) {
        commandBuffer.execute(pendingCommandBuffers);
        pendingCommandBuffers.clear();
    }
}

void RenderQueueManager::planParts()
{
    partCounts.assign(queues.size(), 0);
    if (queueOrderCount < queues.size()) {
        queueOrders = std::make_unique<std::atomic<std::uint32_t>[]>(queues.size());
        queueOrderCount = queues.size();
    }
    executedQueues = 0;
    drawnParts = 0;
    std::size_t total = 0;
    for (const std::unique_ptr<RenderQueue>& queue : queues) {
        if (!queue->items.empty() && queue->enabled && queue->framebuffer != nullptr) {
            total += queue->items.size();
        }
    }
    const std::size_t share = (total + threadCount * partsPerThread - 1) / (threadCount * partsPerThread);
    const std::size_t partSize = threadCount > 1 ? std::max(share, minimumPartSize) : std::max<std::size_t>(total, 1);
    phaseFrame = renderer.getCurrentFrame();
    for (std::size_t queueIndex = 0; queueIndex < queues.size(); ++queueIndex) {
        RenderQueue& queue = *queues[queueIndex];
        if (queue.items.empty() || !queue.enabled || queue.framebuffer == nullptr) {
            continue;
        }
        const std::size_t size = queue.items.size();
        const std::size_t count = (size + partSize - 1) / partSize;
        // A list cut into parts is put in order by the first thread that records one of them.
        queueOrders[queueIndex].store(count > 1 ? unordered : ordered, std::memory_order_relaxed);
        for (std::size_t part = 0; part < count; ++part) {
            parts.push_back(
                {&queue, size * part / count, size * (part + 1) / count, parts.size(), queueIndex, count == 1});
        }
        partCounts[queueIndex] = count;
    }
    // Buffers are built here, on the calling thread (a build is slow: it makes a command pool),
    // only when a frame of this slot is cut into more parts than any before it. The device is
    // done with the slot's last frame: the buffers past this frame's parts are not executed
    // again until a frame needs them, and their commands are let go now.
    std::vector<std::unique_ptr<SecondaryCommandBuffer>>& buffers = partBuffers[phaseFrame];
    for (std::size_t index = parts.size(); index < filledBuffers[phaseFrame]; ++index) {
        buffers[index]->reset();
    }
    filledBuffers[phaseFrame] = std::min(filledBuffers[phaseFrame], parts.size());
    if (partsRecordedCount < parts.size()) {
        partsRecorded = std::make_unique<std::atomic<bool>[]>(parts.size());
        partsRecordedCount = parts.size();
    }
    for (std::size_t index = 0; index < parts.size(); ++index) {
        partsRecorded[index].store(false, std::memory_order_relaxed);
    }
    while (buffers.size() < parts.size()) {
        auto made = std::make_unique<SecondaryCommandBuffer>(video);
        made->build();
        buffers.push_back(std::move(made));
    }
    // Lower priority first; within one, the longest part first, so that the longest recording
    // does not start last.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& left, const Part& right) {
        if (left.queue->priority != right.queue->priority) {
            return left.queue->priority < right.queue->priority;
        }
        return left.end - left.first > right.end - right.first;
    });
    // Thread t owns parts t, t + threadCount, ...: a frame cut like the last one gives each
    // thread the buffers it recorded then.
    shares.assign(threadCount, Share{});
    for (std::uint32_t thread = 0; thread < threadCount && thread < parts.size(); ++thread) {
        shares[thread].back = static_cast<std::uint32_t>((parts.size() - thread + threadCount - 1) / threadCount);
    }
}

void RenderQueueManager::recordParts(std::uint32_t threadIndex)
{
    bool recorded = false;
    for (;;) {
        const Part* part = nullptr;
        {
            std::lock_guard<std::mutex> lock(queueIndexMutex);
            // After a failure the other parts are not recorded: the phase ends as soon as
            // every thread has finished the part in its hands.
            if (!phaseOpen || failure != nullptr) {
                break;
            }
            // The thread's own share first, largest part first; then the smallest part left
            // in the largest other share.
            std::uint32_t owner = threadIndex;
            if (shares[owner].front == shares[owner].back) {
                for (std::uint32_t other = 0; other < threadCount; ++other) {
                    if (shares[other].back - shares[other].front > shares[owner].back - shares[owner].front) {
                        owner = other;
                    }
                }
                if (shares[owner].front == shares[owner].back) {
                    break;
                }
                --shares[owner].back;
                part = &parts[owner + shares[owner].back * threadCount];
            } else {
                part = &parts[owner + shares[owner].front++ * threadCount];
            }
            filledBuffers[phaseFrame] = std::max(filledBuffers[phaseFrame], part->drawingIndex + 1);
            if (!recorded) {
                recorded = true;
                ++recordingThreads;
            }
        }
        try {
            recordPart(*part, *partBuffers[phaseFrame][part->drawingIndex]);
            partsRecorded[part->drawingIndex].store(true, std::memory_order_release);
        } catch (...) {
            std::lock_guard<std::mutex> lock(queueIndexMutex);
            if (failure == nullptr) {
                failure = std::current_exception();
            }
            // The parts nobody has taken are given up.
            std::size_t untaken = 0;
            for (Share& share : shares) {
                untaken += share.back - share.front;
                share.front = share.back;
            }
            unfinishedParts.fetch_sub(untaken, std::memory_order_relaxed);
        }
        if (unfinishedParts.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            unfinishedParts.notify_all();
        }
    }
}

void RenderQueueManager::recordPart(const Part& part, SecondaryCommandBuffer& commandBuffer)
{
    RenderQueue& queue = *part.queue;
    if (part.whole) {
        sortItems(queue);
    } else {
        putInOrder(part.queueIndex);
    }
    commandBuffer.reset();
    commandBuffer.begin(*queue.framebuffer);
    // Each part binds through a layout copy of its own (slot 0 is the primary buffer's), and its
    // draws take their uniform buffers from the part's own lists in the pools: no shared index
    // is counted on, and the part writes the buffers it wrote the last time the frame slot came
    // round, whichever thread records it.
    commandBuffer.layoutSlot = static_cast<std::uint32_t>(1 + part.drawingIndex);
    commandBuffer.reservesUniformBuffers = true;
    VkRect2D scissor{};
    if (queue.area) {
        const ferun::core::Vector& smaller = queue.area->getMin();
        const ferun::core::Vector& larger = queue.area->getMax();
        scissor.offset = {static_cast<std::int32_t>(smaller.x), static_cast<std::int32_t>(smaller.y)};
        scissor.extent = {static_cast<std::uint32_t>(larger.x - smaller.x), static_cast<std::uint32_t>(larger.y - smaller.y)};
    } else {
        const Texture* first = queue.framebuffer->getAttachments().empty() ? nullptr : queue.framebuffer->getAttachments()[0];
        scissor.extent = first != nullptr ? VkExtent2D{first->getImageWidth(), first->getImageHeight()}
                                          : VkExtent2D{queue.framebuffer->getWidth(), queue.framebuffer->getHeight()};
    }
    VkViewport viewport{};
    viewport.x = static_cast<float>(scissor.offset.x);
    viewport.y = static_cast<float>(scissor.offset.y);
    viewport.width = static_cast<float>(scissor.extent.width);
    viewport.height = static_cast<float>(scissor.extent.height);
    viewport.minDepth = 0;
    viewport.maxDepth = 1;
    vkCmdSetViewport(commandBuffer.getHandle(), 0, 1, &viewport);
    vkCmdSetScissor(commandBuffer.getHandle(), 0, 1, &scissor);
    try {
        queue.bind(commandBuffer);
        queue.renderItems(commandBuffer, part.first, part.end);
    } catch (...) {
        // A buffer is never left recording: the next frame resets its pool.
        try {
            commandBuffer.end();
        } catch (...) {
        }
        throw;
    }
    commandBuffer.end();
}

void RenderQueueManager::putInOrder(std::size_t queueIndex)
{
    std::atomic<std::uint32_t>& order = queueOrders[queueIndex];
    std::uint32_t state = unordered;
    if (order.compare_exchange_strong(state, ordering, std::memory_order_acquire)) {
        // Even a failed sort lets the waiting threads go on: the order only saves binds.
        struct Ordered {
            std::atomic<std::uint32_t>& order;
            ~Ordered()
            {
                order.store(ordered, std::memory_order_release);
                order.notify_all();
            }
        } markOrdered{order};
        sortItems(*queues[queueIndex]);
        return;
    }
    // Another thread is sorting the list: a few microseconds.
    for (int check = 0; state != ordered; ++check, state = order.load(std::memory_order_acquire)) {
        if (check < recordingSpinChecks) {
            ferun::core::CPU::relax();
        } else {
            order.wait(state, std::memory_order_acquire);
        }
    }
}

void RenderQueueManager::runWorker(std::uint32_t threadIndex)
{
    std::uint32_t seen = 0;
    for (;;) {
        awaitChangeFrom(phaseGeneration, seen, 0);
        seen = phaseGeneration.load(std::memory_order_acquire);
        if (stopping) {
            return;
        }
        recordParts(threadIndex);
    }
}

} // namespace ferun::video
