#include "Brennix/Scene/Unit/UnitScene.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Scene/Component.h"

#include <array>

namespace brennix::scene::unit {

namespace {

// The four footprint points around the centre: ahead, behind, left and right by the radius.
std::array<ferun::core::Vector, 4> getFootprint(const ferun::core::Vector& point, const ferun::core::Vector& direction,
                                               float radius)
{
    ferun::core::Vector side(-direction.y, direction.x, 0.0f, 0.0f);
    const float length = side.getLength();
    FERUN_ASSERT(length > 0);
    side = side / length;
    const ferun::core::Vector ahead = direction * radius;
    const ferun::core::Vector across = side * radius;
    return {point + ahead, point - ahead, point + across, point - across};
}

} // namespace

ferun::core::Vector UnitScene::getSmoothedPosition(const ferun::core::Vector& point, const ferun::core::Vector& direction,
                                                   float radius) const
{
    float height = 0.5f * getHeight(point.x, point.y);
    for (const ferun::core::Vector& sample : getFootprint(point, direction, radius)) {
        height += 0.125f * getHeight(sample.x, sample.y);
    }
    return {point.x, point.y, height, 1.0f};
}

ferun::core::Vector UnitScene::getSmoothedNormal(const ferun::core::Vector& point, const ferun::core::Vector& direction,
                                                 float radius) const
{
    ferun::core::Vector normal = getNormal(point.x, point.y) * 0.5f;
    for (const ferun::core::Vector& sample : getFootprint(point, direction, radius)) {
        normal += getNormal(sample.x, sample.y) * 0.125f;
    }
    normal.w = 0.0f;
    return normal;
}

std::unique_ptr<ferun::scene::Component> UnitScene::createGroundDecal(const std::string& material,
                                                                      const ferun::core::Vector& position,
                                                                      float scale) const
{
    static_cast<void>(material);
    static_cast<void>(position);
    static_cast<void>(scale);
    return nullptr;
}

} // namespace brennix::scene::unit
