#pragma once

namespace brennix::world {

// The base of the scene's model factories: the unit, feature and weapon families each add one
// create operation per model kind.
class ModelFactory {
public:
    virtual ~ModelFactory() = default;
};

} // namespace brennix::world
