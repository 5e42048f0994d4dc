#include "Brennix/Scene/Overlay/RallyLine.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::overlay {

using ferun::core::Vector;

RallyLine::RallyLine(Overlay& root) : OverlayModel(root, false)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<Uniforms>();
    generated = std::make_unique<OverlayMesh>(
        getVideo(), "Overlay/RallyLine",
        OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexAlpha", 1}}, false);
    mesh = &generated->get();
    setColor(root.getNamedColor("Scene/Green", -1));
    addUpdateQueue(root.getGameScene().getUpdateQueueManager().get("Parallel0"));
    addRenderQueue("RallyLines", nullptr);
    setVisible(false);
}

RallyLine::~RallyLine() = default;

void RallyLine::set(const world::City* city)
{
    if (city == nullptr) {
        setVisible(false);
        return;
    }
    const world::Tile& cityTile = city->getTile();
    const world::Tile* rally = city->getRallyPoint();
    if (rally == nullptr || rally == &cityTile) {
        setVisible(false);
        return;
    }
    setVisible(true);
    generated->clear();
    const Ground& ground = root.getGameScene().getGround();
    const Vector a = ground.getPosition(cityTile.getPosition()) + Vector(0, 0, 48, 0);
    const Vector b = ground.getPosition(rally->getPosition()) + Vector(0, 0, 48, 0);
    Vector d = a - b;
    d.normalize();
    const Vector points[3] = {a, b + d * 64, b};
    float run = 0;
    for (int k = 0; k < 3; ++k) {
        Vector tangent = k < 2 ? points[k + 1] - points[k] : points[k] - points[k - 1];
        const float length = tangent.getLength();
        tangent.normalize();
        const Vector side(tangent.y * 10, -tangent.x * 10, 0, 0);
        const float alpha = k == 2 ? 0.0f : 0.75f;
        const Vector& p = points[k];
        generated->addVertex({p.x - side.x, p.y - side.y, p.z, run / 160, 0, alpha});
        generated->addVertex({p.x + side.x, p.y + side.y, p.z, run / 160, 1, alpha});
        run += length;
    }
    generated->invalidate();
}

void RallyLine::update(double frameTime) { time += static_cast<float>(frameTime * 0.5); }

void RallyLine::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    uniforms.transformation = root.getDefaultUniforms(*this, false).transformation;
    uniforms.color = color;
    uniforms.time = time;
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::overlay
