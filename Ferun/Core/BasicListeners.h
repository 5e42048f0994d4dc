#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ferun::core {

class Listener;

// The type-independent core of a listener list. Sends may nest on one thread (a handler may
// send again, add, remove or destroy listeners), so while any send of the list runs the
// array is never changed: additions and removals wait in the pending sets until the
// outermost send returns. That keeps the walk free of copies and allocations.
//
// No lock: a list and its listeners belong to one thread.
class BasicListeners {
public:
    BasicListeners() = default;
    BasicListeners(const BasicListeners&) = delete;
    BasicListeners& operator=(const BasicListeners&) = delete;
    // The listeners still registered are not told; they only forget this list.
    virtual ~BasicListeners();

    // Registering twice and removing an unregistered listener are harmless no-ops.
    void add(Listener& listener);
    void remove(Listener& listener);

protected:
    friend class Listener;

    // Keeps sendDepth honest when a handler throws: the exception leaves the send, but the
    // list must not stay in deferring mode for ever, so the depth is lowered and, at the
    // outermost level, the deferred changes are applied on the way out.
    class SendScope {
    public:
        explicit SendScope(BasicListeners& list) : list(list) { ++list.sendDepth; }
        SendScope(const SendScope&) = delete;
        SendScope& operator=(const SendScope&) = delete;
        ~SendScope()
        {
            if (!finished) {
                list.abandonSend();
            }
        }

        // Lowers the depth; true when this was the outermost send and the deferred changes
        // are now to be applied by the caller.
        bool finish()
        {
            finished = true;
            return --list.sendDepth == 0;
        }

    private:
        BasicListeners& list;
        bool finished = false;
    };

    bool isPendingRemoval(Listener* listener) const
    {
        return !pendingRemovals.empty() && pendingRemovals.find(listener) != pendingRemovals.end();
    }

    // Called by the outermost send after its walk: appends the pending additions in the
    // order they were made, so the call order of a later send never depends on a hash.
    void applyPendingAdditions();

    // The registration steps of add once the listener knows this list; shared by add and
    // by copying a listener.
    void join(Listener& listener);
    // Called for a listener that already dropped this list from its registrations.
    void leave(Listener& listener);

    std::vector<Listener*> listeners;
    // In the order of the add calls: these listeners join the array in that order.
    std::vector<Listener*> pendingAdditions;
    // Only asked for membership and erased from the array one by one: its order is never seen.
    std::unordered_set<Listener*> pendingRemovals;
    std::uint32_t sendDepth = 0;

private:
    // The exceptional exit of a send: never throws.
    void abandonSend() noexcept;
};

} // namespace ferun::core
