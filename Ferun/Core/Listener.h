#pragma once

#include <unordered_set>

namespace ferun::core {

class BasicListeners;

// The base of every listener interface. A listener remembers the lists it is registered
// with, so that its destruction takes it out of every one of them and no list is ever left
// holding a dangling pointer.
class Listener {
public:
    Listener() = default;
    // The copy hears the same publishers as the original.
    Listener(const Listener& other);
    // Leaves its own lists, then joins those of the other listener.
    Listener& operator=(const Listener& other);
    virtual ~Listener();

    // Unregisters the listener from every list that holds it.
    void clearFromListeners();

private:
    friend class BasicListeners;

    std::unordered_set<BasicListeners*> registrations;
};

} // namespace ferun::core
