#pragma once

#include "Brennix/World/Entity/UpdateMarks.h"

#include <cstdint>

namespace brennix::world {

// An entity's "updated" flag. Raising it raises the entity's mark in its manager as well (once
// the manager has given it one), so the world's update pass finds it without reading every
// entity. A copy takes the value but not the mark: a copy is in no manager.
class UpdateFlag {
public:
    UpdateFlag() = default;
    UpdateFlag(const UpdateFlag& other) : value(other.value) {}
    UpdateFlag& operator=(const UpdateFlag& other) { return *this = other.value; }

    UpdateFlag& operator=(bool next)
    {
        value = next;
        if (next && mark != nullptr) {
            *mark |= UpdateMarks::raised;
        }
        return *this;
    }
    explicit operator bool() const { return value; }

    // The mark the manager keeps for the entity's id, or null once it left the manager.
    void attach(std::uint8_t* next) { mark = next; }

private:
    bool value = false;
    std::uint8_t* mark = nullptr;
};

} // namespace brennix::world
