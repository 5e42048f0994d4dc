#pragma once

#include "Ferun/Core/Updatable.h"

namespace brennix::scene {

// The phase of a flowing texture: two phases half a cycle apart, each scrolling from 0 to 1,
// and the weight that blends between them so that neither one's wrap-around shows (it falls to
// 0 when the second phase wraps and rises to 1 when the first one does).
class Flow : public ferun::core::Updatable {
public:
    // A time outside [0, period) is wrapped into it.
    Flow(float period, float time);

    // The time runs on, wrapped into the period (in double, stored as float); the weight is a
    // triangle wave: 1 at the start of a cycle, 0 at half a cycle, 1 again at its end.
    void update(double frameTime) override;
    double getSpeed() const override { return 1.0; }

    // The weight, then the two phases.
    void getUniforms(float out[3]) const;

    float getPeriod() const { return period; }
    float getTime() const { return time; }
    float getWeight() const { return weight; }

private:
    void computeWeight();

    float period;
    float halfPeriod;
    float weight = 1.0f;
    float time;
};

} // namespace brennix::scene
