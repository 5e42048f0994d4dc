#pragma once

#include "Ferun/Core/Serializable.h"

#include <string>

namespace ferun::video {

// A named volume that encloses a mesh or a part of it. Its packet form starts with the name;
// each kind appends its own fields.
class BoundingVolume : public ferun::core::Serializable {
public:
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    const std::string& getName() const { return name; }
    void setName(const std::string& value) { name = value; }

    std::string name;
};

} // namespace ferun::video
