#include "Ferun/Core/Box.h"

#include <algorithm>

namespace ferun::core {

Box::Box(const std::string& text)
{
    // Only the first "; " splits: a third part stays in the second and is rejected there.
    const std::size_t separator = text.find("; ");
    min = text.substr(0, separator);
    if (separator == std::string::npos) {
        max = min;
    } else {
        max = text.substr(separator + 2);
    }
}

void Box::clamp(Vector& point) const
{
    point.x = std::min(std::max(point.x, min.x), max.x);
    point.y = std::min(std::max(point.y, min.y), max.y);
    point.z = std::min(std::max(point.z, min.z), max.z);
}

bool Box::contains(const Vector& point) const
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y && min.z <= point.z
        && point.z <= max.z;
}

bool Box::intersects(const Box& other) const
{
    return max.y >= other.min.y && other.max.y >= min.y && max.x >= other.min.x && other.max.x >= min.x;
}

Box Box::getIntersection(const Box& other) const
{
    Vector low = min;
    Vector high = max;
    low.x = std::max(low.x, other.min.x);
    low.y = std::max(low.y, other.min.y);
    high.x = std::min(high.x, other.max.x);
    high.y = std::min(high.y, other.max.y);
    return {low, high};
}

} // namespace ferun::core
