#pragma once

namespace ferun::core {

// An object that advances with the frame time.
class Updatable {
public:
    Updatable() = default;
    Updatable(const Updatable&) = default;
    Updatable& operator=(const Updatable&) = default;
    virtual ~Updatable() = default;

    // The factor applied to the frame time before update; 0 freezes the object.
    virtual double getSpeed() const { return 1.0; }
    virtual void update(double elapsedTime) { static_cast<void>(elapsedTime); }
};

} // namespace ferun::core
