#include "Brennix/Scene/Feature/Flow.h"

#include <cmath>

namespace brennix::scene {

Flow::Flow(float period, float time)
    : period(period), halfPeriod(period / 2), time(static_cast<float>(std::fmod(static_cast<double>(time), period)))
{
    if (this->time < 0) {
        this->time += period;
    }
    computeWeight();
}

void Flow::update(double frameTime)
{
    double next = std::fmod(static_cast<double>(time) + frameTime, static_cast<double>(period));
    if (next < 0) {
        next += period;
    }
    time = static_cast<float>(next);
    // Rounding to float may land on the period itself.
    if (time >= period) {
        time = 0;
    }
    computeWeight();
}

void Flow::computeWeight()
{
    weight = time < halfPeriod ? 1 - time / halfPeriod : (time - halfPeriod) / halfPeriod;
}

void Flow::getUniforms(float out[3]) const
{
    out[0] = weight;
    out[1] = time / period;
    out[2] = std::fmod(halfPeriod + time, period) / period;
}

} // namespace brennix::scene
