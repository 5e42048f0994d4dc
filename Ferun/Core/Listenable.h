#pragma once

#include "Ferun/Core/Listeners.h"

#include <memory>

namespace ferun::core {

// Mixed into a publisher once per listener interface it serves.
template <typename T>
class Listenable {
public:
    Listenable() : listeners(std::make_unique<Listeners<T>>()) {}
    // A copied publisher starts with a list of its own: its listeners chose the original.
    Listenable(const Listenable&) : Listenable() {}
    Listenable& operator=(const Listenable&) { return *this; }
    ~Listenable() = default;

    Listeners<T>& getListeners() { return *listeners; }

private:
    std::unique_ptr<Listeners<T>> listeners;
};

} // namespace ferun::core
