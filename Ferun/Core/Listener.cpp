#include "Ferun/Core/Listener.h"

#include "Ferun/Core/BasicListeners.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace ferun::core {

Listener::Listener(const Listener& other)
{
    for (BasicListeners* listeners : other.registrations) {
        registrations.insert(listeners);
        listeners->join(*this);
    }
}

Listener& Listener::operator=(const Listener& other)
{
    if (this == &other) {
        return *this;
    }
    for (BasicListeners* listeners : registrations) {
        listeners->leave(*this);
    }
    registrations.clear();
    for (BasicListeners* listeners : other.registrations) {
        registrations.insert(listeners);
        listeners->join(*this);
    }
    return *this;
}

Listener::~Listener() { clearFromListeners(); }

void Listener::clearFromListeners()
{
    for (BasicListeners* listeners : registrations) {
        if (listeners->sendDepth > 0) {
            if (listeners->pendingAdditions.erase(this) == 0) {
                listeners->pendingRemovals.insert(this);
            }
            continue;
        }
        auto listenerIt = std::find(listeners->listeners.begin(), listeners->listeners.end(), this);
        FERUN_ASSERT(listenerIt != listeners->listeners.end());
        listeners->listeners.erase(listenerIt);
        listenerIt = std::find(listeners->listeners.begin(), listeners->listeners.end(), this);
        FERUN_ASSERT(listenerIt == listeners->listeners.end());
    }
    registrations.clear();
}

} // namespace ferun::core
