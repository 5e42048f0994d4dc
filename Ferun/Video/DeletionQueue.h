#pragma once

#include "Ferun/Core/Deletable.h"

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ferun::video {

class Video;

// Destroys GPU objects once no frame in flight can use them. An object handed over while
// frame slot k is being recorded is looked at when slot k comes round again, the second frame
// advance later, right after the fence of the frame that used it has been waited for; it is
// then destroyed on the queue's worker thread, or on the thread that advances the frame when
// it must not leave it.
class DeletionQueue {
public:
    // Starts the worker thread (std::system_error when it cannot).
    explicit DeletionQueue(Video& video);
    DeletionQueue(const DeletionQueue&) = delete;
    DeletionQueue& operator=(const DeletionQueue&) = delete;
    // Stops the worker, then destroys whatever is still queued (and whatever that queues), on
    // the calling thread.
    ~DeletionQueue();

    // Any thread. The queue owns the object from now on.
    void add(std::unique_ptr<ferun::core::Deletable> deletable);
    // The frame cycle, after the fence of the new current frame slot has been waited for.
    void onFrameAdvanced();
    // With the device idle: destroys everything queued now, waiting or not, and whatever their
    // destruction queues, then starts a fresh worker.
    void deleteAll();
    // Ends and joins the worker (std::system_error when it is not running).
    void stop();

    // Objects waiting for their frame slot, in both slots.
    std::size_t getWaitingCount() const;

private:
    using List = std::vector<std::unique_ptr<ferun::core::Deletable>>;

    void run();
    // With the worker stopped: destroys every queued object on the calling thread, and those
    // their destruction queues, until none is left.
    void destroyQueued();

    std::condition_variable workerSignal;
    std::array<List, 2> frameLists;
    mutable std::mutex queueMutex;
    List workerList;
    std::mutex workerMutex;
    bool stopFlag = false;
    std::thread worker;
    Video& video;
};

} // namespace ferun::video
