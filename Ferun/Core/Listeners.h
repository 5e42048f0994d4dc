#pragma once

#include "Ferun/Core/BasicListeners.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Listener.h"

#include <algorithm>
#include <cstddef>

namespace ferun::core {

// The listener list of one interface T. Each send is compiled for its pair of interface and
// message class: the overload is picked by the compiler, with no message ids and no type tests.
template <typename T>
class Listeners : public BasicListeners {
public:
    // Typed registration: a class that implements several interfaces registers the part of
    // this interface, and nothing but a T can enter the list.
    void add(T& listener) { BasicListeners::add(listener); }
    void remove(T& listener) { BasicListeners::remove(listener); }

    template <typename M>
    void send(const M& message)
    {
        SendScope scope(*this);
        // Only the entries present when the send began: the array cannot grow or shrink while
        // sendDepth is above 0. The removal test is made right before each call, so a listener
        // removed or destroyed by an earlier handler is skipped without being read.
        const std::size_t count = listeners.size();
        for (std::size_t index = 0; index < count; ++index) {
            Listener* listener = listeners[index];
            if (isPendingRemoval(listener)) {
                continue;
            }
            static_cast<T*>(listener)->onMessage(message);
        }
        if (!scope.finish()) {
            return;
        }
        applyPendingAdditions();
        for (Listener* removed : pendingRemovals) {
            const auto listenerIt = std::find(listeners.begin(), listeners.end(), removed);
            FERUN_ASSERT(listenerIt != listeners.end());
            listeners.erase(listenerIt);
        }
        pendingRemovals.clear();
    }
};

} // namespace ferun::core
