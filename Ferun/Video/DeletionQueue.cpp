#include "Ferun/Video/DeletionQueue.h"

#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

namespace ferun::video {

DeletionQueue::DeletionQueue(Video& video) : video(video) { worker = std::thread(&DeletionQueue::run, this); }

DeletionQueue::~DeletionQueue()
{
    if (worker.joinable()) {
        stop();
    }
    destroyQueued();
}

void DeletionQueue::add(std::unique_ptr<ferun::core::Deletable> deletable)
{
    const std::uint32_t frame = video.getRenderer().getCurrentFrame();
    std::lock_guard<std::mutex> lock(queueMutex);
    frameLists[frame].push_back(std::move(deletable));
}

void DeletionQueue::onFrameAdvanced()
{
    // Objects that must die on this thread are destroyed after both locks are let go: their
    // destructors may hand further objects to this queue.
    List destroyHere;
    {
        // Always the queue mutex first, then the worker mutex: add() on another thread
        // appends to the same lists.
        std::lock_guard<std::mutex> queueLock(queueMutex);
        std::lock_guard<std::mutex> workerLock(workerMutex);
        List& list = frameLists[video.getRenderer().getCurrentFrame()];
        std::size_t index = 0;
        while (index < list.size()) {
            if (!list[index]->isDeletable()) {
                ++index;
                continue;
            }
            if (list[index]->isAsynchronouslyDeletable()) {
                workerList.push_back(std::move(list[index]));
            } else {
                destroyHere.push_back(std::move(list[index]));
            }
            // The last entry takes the place and is looked at next.
            list[index] = std::move(list.back());
            list.pop_back();
        }
    }
    workerSignal.notify_one();
    destroyHere.clear();
}

void DeletionQueue::deleteAll()
{
    stop();
    destroyQueued();
    {
        std::lock_guard<std::mutex> workerLock(workerMutex);
        stopFlag = false;
    }
    worker = std::thread(&DeletionQueue::run, this);
}

void DeletionQueue::destroyQueued()
{
    // A destroyed object may hand over objects of its own (a retired texture its image and its
    // descriptor set): they are destroyed in the next round, so that nothing is left queued
    // for a pool or device that goes next.
    for (;;) {
        List frame0;
        List frame1;
        List handedOver;
        {
            std::lock_guard<std::mutex> queueLock(queueMutex);
            std::lock_guard<std::mutex> workerLock(workerMutex);
            frame0.swap(frameLists[0]);
            frame1.swap(frameLists[1]);
            handedOver.swap(workerList);
        }
        if (frame0.empty() && frame1.empty() && handedOver.empty()) {
            return;
        }
        frame0.clear();
        frame1.clear();
        handedOver.clear();
    }
}

void DeletionQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        stopFlag = true;
    }
    workerSignal.notify_one();
    worker.join();
}

std::size_t DeletionQueue::getWaitingCount() const
{
    std::lock_guard<std::mutex> lock(queueMutex);
    return frameLists[0].size() + frameLists[1].size();
}

void DeletionQueue::run()
{
    List local;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(workerMutex);
            workerSignal.wait(lock, [this] { return stopFlag || !workerList.empty(); });
            if (stopFlag) {
                return;
            }
            local.swap(workerList);
        }
        // Destroyed in the order they were handed over, outside every lock.
        for (std::unique_ptr<ferun::core::Deletable>& deletable : local) {
            deletable.reset();
        }
        local.clear();
    }
}

} // namespace ferun::video
