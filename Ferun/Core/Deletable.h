#pragma once

namespace ferun::core {

// Something whose destruction may have to wait, such as a GPU object that a frame in flight
// may still use: its owner hands it to a deletion queue, which destroys it once it is safe.
class Deletable {
public:
    Deletable() = default;
    Deletable(const Deletable&) = delete;
    Deletable& operator=(const Deletable&) = delete;
    // Destroys the object and what it stands for. Never throws: the deletion queue's worker
    // runs destructors outside any lock and must survive every one of them.
    virtual ~Deletable() = default;
    // False keeps it queued; it is asked again the next time its frame slot comes round.
    virtual bool isDeletable() const = 0;
    // True lets the queue's worker thread destroy it; false keeps it on the thread that
    // advances the frame.
    virtual bool isAsynchronouslyDeletable() const = 0;
};

} // namespace ferun::core
