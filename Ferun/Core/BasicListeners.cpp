#include "Ferun/Core/BasicListeners.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Listener.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>

namespace ferun::core {

BasicListeners::~BasicListeners()
{
    for (Listener* listener : listeners) {
        // A listener pending removal has dropped this list already and may be gone.
        if (pendingRemovals.find(listener) == pendingRemovals.end()) {
            listener->registrations.erase(this);
        }
    }
    for (Listener* listener : pendingAdditions) {
        listener->registrations.erase(this);
    }
}

void BasicListeners::add(Listener& listener)
{
    if (!listener.registrations.insert(this).second) {
        return;
    }
    join(listener);
}

void BasicListeners::join(Listener& listener)
{
    if (sendDepth == 0) {
        listeners.push_back(&listener);
        return;
    }
    // Removed and added again within one send: it keeps its place, and the running send still
    // reaches it if its entry is ahead. Otherwise it waits for the outermost send to end.
    if (pendingRemovals.erase(&listener) == 0) {
        pendingAdditions.push_back(&listener);
    }
}

void BasicListeners::remove(Listener& listener)
{
    if (listener.registrations.erase(this) == 0) {
        return;
    }
    leave(listener);
}

void BasicListeners::leave(Listener& listener)
{
    if (sendDepth == 0) {
        const auto listenerIt = std::find(listeners.begin(), listeners.end(), &listener);
        FERUN_ASSERT(listenerIt != listeners.end());
        listeners.erase(listenerIt);
        return;
    }
    // Added and removed within one send: no trace is left.
    const auto pending = std::find(pendingAdditions.begin(), pendingAdditions.end(), &listener);
    if (pending != pendingAdditions.end()) {
        pendingAdditions.erase(pending);
    } else {
        pendingRemovals.insert(&listener);
    }
}

void BasicListeners::applyPendingAdditions()
{
    if (!pendingAdditions.empty()) {
        listeners.insert(listeners.end(), pendingAdditions.begin(), pendingAdditions.end());
        pendingAdditions.clear();
    }
}

void BasicListeners::abandonSend() noexcept
{
    if (--sendDepth != 0) {
        return;
    }
    // Removals first: erasing from the array cannot fail, so no entry of a listener that
    // may already be destroyed survives whatever happens to the additions.
    for (Listener* removed : pendingRemovals) {
        const auto listenerIt = std::find(listeners.begin(), listeners.end(), removed);
        if (listenerIt != listeners.end()) {
            listeners.erase(listenerIt);
        }
    }
    pendingRemovals.clear();
    try {
        applyPendingAdditions();
    } catch (...) {
        // Only growing the array for the additions can fail, and then nothing was appended:
        // those listeners forget this list, so both sides agree they are not registered.
        logger.logError("Listener list: deferred additions dropped while a handler's exception passed.");
        for (Listener* listener : pendingAdditions) {
            listener->registrations.erase(this);
        }
        pendingAdditions.clear();
    }
}

} // namespace ferun::core
