#include "Brennix/Scene/Overlay/MovementLine.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Map/Path.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace brennix::scene::overlay {

using ferun::core::Vector;

static_assert(offsetof(MovementLine::TurnCounters::Uniforms, color) == 68, "the badges' colour follows the spin");
static_assert(offsetof(MovementLine::TravelCurve::Uniforms, color) == 64, "the curve's colour opens its fragment part");

namespace {

const OverlayMesh::Attributes alphaLayout{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexAlpha", 1}};
const OverlayMesh::Attributes texturedLayout{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}};
const OverlayMesh::Attributes coloredLayout{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}};

} // namespace

MovementLine::TravelCurve::TravelCurve(Overlay& root, MovementLine& line) : OverlayModel(root, true), line(line)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<Uniforms>();
    generated = std::make_unique<OverlayMesh>(getVideo(), "Overlay/MovementLine", alphaLayout, false);
    mesh = &generated->get();
    addRenderQueue("MovementLineOverlay", nullptr);
    setVisible(false);
}

MovementLine::TravelCurve::~TravelCurve() = default;

void MovementLine::TravelCurve::rebuild()
{
    const std::vector<Vector>& points = line.getPoints();
    const std::size_t n = points.size();
    generated->clear();
    std::vector<Vector> samples;
    samples.reserve((n - 1) * 10 + 1);
    for (std::size_t c = 0; c + 1 < n; ++c) {
        const Vector& p0 = points[c > 0 ? c - 1 : 0];
        const Vector& p3 = points[std::min(c + 2, n - 1)];
        for (int j = 0; j < 10; ++j) {
            samples.push_back(ferun::core::Math::catmullRom(p0, points[c], points[c + 1], p3, static_cast<float>(j) * 0.1f));
        }
    }
    samples.push_back(points[n - 1]);
    std::vector<Vector> references = {points.front(), points.back()};
    references.insert(references.end(), line.getTurnEnds().begin(), line.getTurnEnds().end());
    constexpr float fade = 64.0f * 64.0f;
    float run = 0;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        Vector tangent = k + 1 < samples.size() ? samples[k + 1] - samples[k] : samples[k] - samples[k - 1];
        const float length = tangent.getLength();
        tangent.normalize();
        float alpha = 0.75f;
        for (const Vector& reference : references) {
            const float distance = (samples[k] - reference).getLengthSquared();
            if (distance < fade) {
                alpha = std::min(alpha, distance * 0.75f / fade);
            }
        }
        const Vector side(tangent.y * 32, -tangent.x * 32, 0, 0);
        const Vector& q = samples[k];
        generated->addVertex({q.x - side.x, q.y - side.y, q.z, run / 64, 0, alpha});
        generated->addVertex({q.x + side.x, q.y + side.y, q.z, run / 64, 1, alpha});
        run += length;
    }
    generated->invalidate();
}

void MovementLine::TravelCurve::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    uniforms.transformation = root.getFlatTransformation(*this);
    uniforms.color = color;
    uniforms.time = time;
    uniformBuffer.update(uniforms);
}

MovementLine::TurnCounters::TurnCounters(Overlay& root, MovementLine& line) : OverlayModel(root, true), line(line)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<Uniforms>();
    generated = std::make_unique<OverlayMesh>(getVideo(), "Overlay/MovementLineCounter", texturedLayout, true);
    mesh = &generated->get();
    addRenderQueue("MovementLineCounterOverlay", nullptr);
    setVisible(false);
}

MovementLine::TurnCounters::~TurnCounters() = default;

void MovementLine::TurnCounters::rebuild()
{
    generated->clear();
    for (const Vector& p : line.getTurnEnds()) {
        generated->addVertex({p.x - 64, p.y - 64, p.z, 0, 0});
        generated->addVertex({p.x + 64, p.y - 64, p.z, 1, 0});
        generated->addVertex({p.x + 64, p.y + 64, p.z, 1, 1});
        generated->addVertex({p.x - 64, p.y + 64, p.z, 0, 1});
        generated->addQuadIndices();
    }
    generated->invalidate();
}

void MovementLine::TurnCounters::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    uniforms.transformation = root.getFlatTransformation(*this);
    uniforms.angle = phase * 2 * std::numbers::pi_v<float>;
    uniforms.color = color;
    uniformBuffer.update(uniforms);
}

MovementLine::TurnCounterLines::TurnCounterLines(Overlay& root, MovementLine& line) : OverlayModel(root, false), line(line)
{
    generated = std::make_unique<OverlayMesh>(getVideo(), "Overlay/MovementLine/TurnCounterLines", coloredLayout, true);
    mesh = &generated->get();
    setMaterialByName("Overlay/MovementLineCounterLine");
    setPipelineByName("Overlay3D");
    addRenderQueue("Overlay3D", nullptr);
    setVisible(false);
}

MovementLine::TurnCounterLines::~TurnCounterLines() = default;

void MovementLine::TurnCounterLines::rebuild()
{
    generated->clear();
    const Vector& c = color;
    for (const Vector& p : line.getTurnEnds()) {
        const float z = root.getGroundLevel(p);
        generated->addVertex({p.x - 8, p.y, z, 0, 1, c.x, c.y, c.z, c.w});
        generated->addVertex({p.x + 8, p.y, z, 1, 1, c.x, c.y, c.z, c.w});
        generated->addVertex({p.x + 8, p.y, z + 256, 1, 0, c.x, c.y, c.z, c.w});
        generated->addVertex({p.x - 8, p.y, z + 256, 0, 0, c.x, c.y, c.z, c.w});
        generated->addQuadIndices();
    }
    generated->invalidate();
}

MovementLine::AttackArrow::AttackArrow(Overlay& root, MovementLine&) : OverlayModel(root, false)
{
    generated = std::make_unique<OverlayMesh>(getVideo(), "Overlay/MovementLineAttackArrow", coloredLayout, false);
    mesh = &generated->get();
    setMaterialByName("Overlay/MovementLineAttackArrow");
    setPipelineByName("MovementLineAttackArrow");
    addRenderQueue("Overlay3D", nullptr);
    setVisible(false);
}

MovementLine::AttackArrow::~AttackArrow() = default;

void MovementLine::AttackArrow::set(const world::Tile& from, const world::Tile& to)
{
    Vector a = from.getPosition();
    a.z = root.getGroundLevel(a) + 32;
    Vector b = to.getPosition();
    b.z = root.getGroundLevel(b) + 32;
    Vector d = b - a;
    d.normalize();
    generated->clear();
    const Vector sections[4] = {a, a + d * 64, b - d * 64, b};
    const float u[4] = {0, 0.125f, 0.875f, 1};
    constexpr float fade = 64.0f * 64.0f;
    const Vector side(d.y * 32, -d.x * 32, 0, 0);
    for (int k = 0; k < 4; ++k) {
        const Vector& point = sections[k];
        const float distance = (point - a).getLengthSquared();
        const float alpha = distance < fade ? std::min(distance * 0.75f / fade, 0.75f) : 0.75f;
        generated->addVertex({point.x - side.x, point.y - side.y, point.z, u[k], 0, color.x, color.y, color.z, alpha});
        generated->addVertex({point.x + side.x, point.y + side.y, point.z, u[k], 1, color.x, color.y, color.z, alpha});
    }
    generated->invalidate();
}

MovementLine::MovementLine(Overlay& root) : ferun::scene::Container(&root.getGameScene()), root(root)
{
    addUpdateQueue(root.getGameScene().getUpdateQueueManager().get("Parallel0"));
    travelCurve = std::make_unique<TravelCurve>(root, *this);
    add(*travelCurve);
    turnCounters = std::make_unique<TurnCounters>(root, *this);
    add(*turnCounters);
    turnCounterLines = std::make_unique<TurnCounterLines>(root, *this);
    add(*turnCounterLines);
    attackArrow = std::make_unique<AttackArrow>(root, *this);
    add(*attackArrow);
    setVisible(false);
}

MovementLine::~MovementLine()
{
    attackArrow.reset();
    turnCounterLines.reset();
    turnCounters.reset();
    travelCurve.reset();
}

void MovementLine::set(const world::Path* path)
{
    if (path == nullptr || path->nodes.empty()) {
        setVisible(false);
        return;
    }
    setVisible(true);
    const world::Tile* lastTile = path->nodes.back()->tile;
    if (path->endsWithAction) {
        const world::Unit* target = path->captureTarget != nullptr ? path->captureTarget : path->attackTarget;
        if (target == nullptr) {
            attackArrow->setVisible(false);
        } else {
            attackArrow->setColor(root.getNamedColor(path->captureTarget != nullptr ? "Scene/Blue" : "Scene/Red", -1));
            attackArrow->set(*lastTile, target->getTile());
            attackArrow->setVisible(true);
        }
    } else {
        attackArrow->setVisible(false);
    }
    const auto hidePath = [this] {
        travelCurve->setVisible(false);
        turnCounters->setVisible(false);
        turnCounterLines->setVisible(false);
    };
    if (path->nodes.size() == 1) {
        hidePath();
        return;
    }
    const world::Unit* mover = path->parameters.unit;
    if (mover != nullptr && mover->isImmobile()) {
        hidePath();
        return;
    }
    travelCurve->setVisible(true);
    turnCounters->setVisible(true);
    turnCounterLines->setVisible(true);
    const char* name = path->captureTarget != nullptr  ? "Scene/Blue"
                       : path->attackTarget != nullptr ? "Scene/Red"
                                                       : "Scene/Green";
    const Vector color = root.getNamedColor(name, -1);
    travelCurve->setColor(color);
    turnCounters->setColor(Vector(color.x, color.y, color.z, 0.75f));
    turnCounterLines->setColor(Vector(color.x, color.y, color.z, 0.75f));
    points.clear();
    turnEnds.clear();
    std::uint32_t turn = 0;
    for (const world::PathNode* node : path->nodes) {
        if (!points.empty() && node->turns > turn) {
            turnEnds.push_back(points.back());
        }
        points.push_back(node->tile->getPosition());
        turn = node->turns;
    }
    if (path->nodes.back()->movementLeft <= 0) {
        turnEnds.push_back(points.back());
    }
    travelCurve->rebuild();
    turnCounters->rebuild();
    turnCounterLines->rebuild();
}

void MovementLine::update(double frameTime)
{
    travelCurve->time += static_cast<float>(frameTime * 0.5);
    turnCounters->phase += static_cast<float>(frameTime / 20);
}

} // namespace brennix::scene::overlay
