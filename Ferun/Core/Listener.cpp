#include "Ferun/Core/Listener.h"

#include "Ferun/Core/BasicListeners.h"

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
        listeners->leave(*this);
    }
    registrations.clear();
}

} // namespace ferun::core
