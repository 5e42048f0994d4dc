#include "Ferun/Scene/ShadowMap.h"

#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

using ferun::core::Matrix;
using ferun::core::Vector;

namespace ferun::scene {

namespace {

// The upper 3 x 3 part alone: a rotation without the translation.
Matrix getRotationPart(const Matrix& matrix)
{
    Matrix rotation = matrix;
    rotation[3] = rotation[7] = rotation[11] = 0;
    rotation[12] = rotation[13] = rotation[14] = 0;
    rotation[15] = 1;
    return rotation;
}

} // namespace

ShadowMap::ShadowMap(Scene* scene) : Component(scene), lightCamera(std::make_unique<Camera>(scene))
{
    setSize(size);
}

ShadowMap::~ShadowMap() = default;

void ShadowMap::setSize(const Vector& value)
{
    size = value;
    bias = Matrix();
    bias[0] = size.x / 2;
    bias[5] = size.y / 2;
    bias[10] = 1;
    bias[12] = size.x / 2;
    bias[13] = size.y / 2;
    bias[14] = 0;
}

void ShadowMap::fit(const std::vector<Vector>& points)
{
    if (colorFramebuffer == nullptr) {
        return;
    }
    // A framebuffer not made yet will cover the smallest of its targets: an owner that fits
    // before the first frame gets the texel size of the shadow map it will draw.
    float width = static_cast<float>(colorFramebuffer->getWidth());
    float height = static_cast<float>(colorFramebuffer->getHeight());
    if (!colorFramebuffer->isBuilt() && !colorFramebuffer->getAttachments().empty()) {
        width = std::numeric_limits<float>::max();
        height = std::numeric_limits<float>::max();
        for (const ferun::video::Texture* texture : colorFramebuffer->getAttachments()) {
            width = std::min(width, texture->getSize().x);
            height = std::min(height, texture->getSize().y);
        }
    }
    if (!(width >= 1 && height >= 1)) {
        return;
    }
    Vector minimum(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                   std::numeric_limits<float>::max());
    Vector maximum(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
                   std::numeric_limits<float>::lowest());
    const Matrix& view = lightCamera->getView();
    for (const Vector& point : points) {
        const Vector p = view * point;
        minimum = Vector(std::min(minimum.x, p.x), std::min(minimum.y, p.y), std::min(minimum.z, p.z));
        maximum = Vector(std::max(maximum.x, p.x), std::max(maximum.y, p.y), std::max(maximum.z, p.z));
    }
    // The light looks down its -z: the nearest point has the largest z.
    Camera::Bounds bounds;
    bounds.bottom = maximum.y;
    bounds.far = -minimum.z;
    bounds.left = minimum.x;
    bounds.near = -maximum.z;
    bounds.right = maximum.x;
    bounds.top = minimum.y;
    lightCamera->setFrustum(bounds);
    texelSize = Vector((bounds.right - bounds.left) / (width * size.x), (bounds.top - bounds.bottom) / (height * size.y), 0, 1);
}

void ShadowMap::setCenter(const Vector& target, const Vector& offset)
{
    Vector v = getRotationPart(lightCamera->getView()) * target;
    // Whole texels across the light, so the shadow's edges do not crawl as the area moves.
    if (texelSize.x != 0) {
        v.x = std::round(v.x / texelSize.x) * texelSize.x;
    }
    if (texelSize.y != 0) {
        v.y = std::round(v.y / texelSize.y) * texelSize.y;
    }
    const Vector p = getRotationPart(lightCamera->getInverseView()) * v;
    lightCamera->setPosition(Vector(p.x + offset.x, p.y + offset.y, p.z + offset.z, p.w));
}

bool ShadowMap::build()
{
    if (colorFramebuffer == nullptr || depthFramebuffer == nullptr) {
        return false;
    }
    colorFramebuffer->build();
    depthFramebuffer->build();
    return depthFramebuffer->isBuilt();
}

void ShadowMap::update(double frameTime)
{
    static_cast<void>(frameTime);
    if (sceneCamera == nullptr || colorFramebuffer == nullptr) {
        return;
    }
    // Scene view space -> world -> light clip space -> texture coordinates.
    shadowMatrix = bias * lightCamera->getViewProjection() * sceneCamera->getInverseView();
}

} // namespace ferun::scene
