#include "Brennix/Scene/CameraManager.h"

#include "Brennix/Scene/Scene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brennix::scene {

using ferun::core::Vector;

namespace {

constexpr double pi = 3.1415927;

// The row turned about the unit axis by the angle in degrees (right-handed).
Vector turnAboutAxis(const Vector& row, const Vector& axis, double degrees)
{
    const double radians = degrees * pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const Vector across = axis.cross(row);
    const double along = axis.dot(row) * (1 - c);
    return {static_cast<float>(row.x * c + across.x * s + axis.x * along),
            static_cast<float>(row.y * c + across.y * s + axis.y * along),
            static_cast<float>(row.z * c + across.z * s + axis.z * along), 0};
}

Vector rowOf(const ferun::core::Matrix& matrix, int row)
{
    return {matrix[4 * row], matrix[4 * row + 1], matrix[4 * row + 2], 0};
}

// The lower bound, then the upper; not a number takes the lower bound.
float bounded(float value, float low, float high)
{
    return std::min(std::isnan(value) ? low : std::max(value, low), high);
}

} // namespace

class CameraManager::UnitRemovals : public world::UnitListener {
public:
    explicit UnitRemovals(CameraManager& manager) : manager(manager) {}
    ~UnitRemovals() override { clearFromListeners(); }

    void onMessage(const world::UnitRemovedMessage& message) override { manager.onUnitRemoved(message.getEntity()); }
    using world::UnitListener::onMessage;

private:
    CameraManager& manager;
};

CameraManager::CameraManager(Scene& scene)
    : ferun::scene::Component(&scene), gameScene(scene), unitRemovals(std::make_unique<UnitRemovals>(*this))
{
    addUpdateQueue(scene.getUpdateQueueManager().get("Serial"));
    scene.getWorld().getUnitManager().getListeners().add(*unitRemovals);
}

CameraManager::~CameraManager() = default;

Vector CameraManager::clamp(const Vector& point) const
{
    const Vector extent = gameScene.getWorld().getMapExtent();
    Vector result = point;
    result.x = bounded(result.x, 512.0f, extent.x - 512.0f);
    result.y = bounded(result.y, 444.0f, extent.y - 444.0f);
    result.z = bounded(result.z, 0.0f, extent.z);
    return result;
}

void CameraManager::moveTo(const Vector& target, double duration)
{
    if (std::isnan(target.x) || std::isnan(target.y) || std::isnan(target.z) || std::isnan(duration)) {
        FERUN_LOG_WARNING("The camera was asked to move to a point that is not a number; it stays.");
        return;
    }
    destination = clamp(target);
    moveDuration = duration;
}

void CameraManager::focusStartTile()
{
    const world::Tile* startTile = gameScene.getWorld().getControlledPlayer().getStartTile();
    FERUN_ASSERT(startTile);
    destination = clamp(startTile->getPosition());
    moveDuration = 0;
}

void CameraManager::clearScrollInputs()
{
    keys = {};
    edges = {};
}

void CameraManager::resetFollowing()
{
    followedActor = nullptr;
    followScore = std::numeric_limits<double>::max();
}

void CameraManager::onUnitRemoved(const world::Unit& unit)
{
    if (&unit == followedActor) {
        resetFollowing();
    }
}

double CameraManager::scrollBlend(double acceleration, double frameTime)
{
    // An acceleration of 1 or more follows the inputs at once; 0 or less keeps the velocity.
    if (acceleration >= 1) {
        return 1.0;
    }
    if (!(acceleration > 0) || !std::isfinite(frameTime)) {
        return 0.0;
    }
    return std::clamp(frameTime * 10 * acceleration, 0.0, 1.0);
}

double CameraManager::scrollSpeed(double speed) { return std::isnan(speed) ? 0.0 : std::clamp(speed, 0.0, 1.0); }

void CameraManager::update(double frameTime)
{
    if (followActions && !buttonDown) {
        const bool scrolling = keys.down != 0 || keys.left != 0 || keys.right != 0 || keys.up != 0 ||
                               edges.down != 0 || edges.left != 0 || edges.right != 0 || edges.up != 0;
        const world::Player* controlled = gameScene.getWorld().findControlledPlayer();
        if (!scrolling && controlled != nullptr && !controlled->canAct()) {
            followActionsOfOthers();
        }
    }

    // Read every frame: the settings screen changes them while a game runs.
    ferun::core::Configuration& configuration = gameScene.getCore().getConfiguration();
    const double blend = scrollBlend(configuration.getDouble("General/ScrollAcceleration"), frameTime);
    const double speed = scrollSpeed(configuration.getDouble("General/ScrollSpeed"));
    velocityY += blend * (((edges.up - edges.down) + (keys.up - keys.down)) * speed - velocityY);
    velocityX += blend * (((edges.right - edges.left) + (keys.right - keys.left)) * speed - velocityX);
    if (std::hypot(velocityX, velocityY) > 0.001) {
        // Both points move together, so scrolling never lags behind a move in progress.
        const auto dx = static_cast<float>(velocityX * frameTime * 4000);
        const auto dy = static_cast<float>(velocityY * frameTime * 4000);
        destination = clamp(Vector(destination.x + dx, destination.y + dy, destination.z, destination.w));
        position = clamp(Vector(position.x + dx, position.y + dy, position.z, position.w));
    }

    const Vector way = destination - position;
    const double distance = std::sqrt(double(way.x) * way.x + double(way.y) * way.y + double(way.z) * way.z);
    if (distance > 0.001) {
        const double step = moveDuration > 0 ? frameTime / moveDuration * distance : distance;
        if (!(step < distance)) {
            position = destination;
        } else {
            const auto factor = static_cast<float>(step / distance);
            position = clamp(Vector(position.x + way.x * factor, position.y + way.y * factor,
                                    position.z + way.z * factor, position.w));
        }
    }

    // A target zoom that is not a number is not gone for; the zoom stays where it is.
    const double gap = std::abs(targetZoom - zoom);
    zooming = gap > 0.001;
    if (zooming) {
        const double step = std::max(0.001, frameTime / zoomDuration * gap);
        zoom = targetZoom > zoom ? std::min(targetZoom, zoom + step) : std::max(targetZoom, zoom - step);
    }
    place();

    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    cameraMatrix = camera.getRotation();
    const Vector& eye = camera.getPosition();
    cameraMatrix[12] = eye.x;
    cameraMatrix[13] = eye.y;
    cameraMatrix[14] = eye.z;
    if (shakeAmplitude > 0) {
        advanceShake(frameTime);
    }
    camera.updateAudioListener();
}

void CameraManager::place()
{
    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    // (0, -2500, 0) turned about (-1, 0, 0): up and behind the look-at point.
    const double angle = (30.0 * zoom + 30.0) * pi / 180.0;
    const double distance = 2500.0 * zoom;
    const Vector eye(position.x, static_cast<float>(position.y - distance * std::cos(angle)),
                     static_cast<float>(position.z + distance * std::sin(angle)), position.w);
    camera.setPosition(eye);
    camera.updateTransformation();
    camera.lookAt(position, Vector(0, 0, 1, 0));
    camera.updateTransformation();
}

void CameraManager::followActionsOfOthers()
{
    world::World& world = gameScene.getWorld();
    const world::Player& controlled = world.getControlledPlayer();
    const Vector extent = world.getMapExtent();
    const double extentSquared = double(extent.x) * extent.x + double(extent.y) * extent.y + double(extent.z) * extent.z;
    std::vector<std::pair<double, const world::Unit*>> candidates;
    for (const world::Tile* tile : world.getTileManager().getEntities()) {
        const world::Unit* unit = tile->getUnit();
        if (unit == nullptr || !controlled.isVisible(*tile) || &unit->getPlayer() == &controlled) {
            continue;
        }
        const double duration = unit->getOrderDuration();
        if (!(duration > 0) || !(unit->getOrderElapsed() < duration / 2)) {
            continue;
        }
        const Vector offset = tile->getPosition() - position;
        const double squared = double(offset.x) * offset.x + double(offset.y) * offset.y + double(offset.z) * offset.z;
        const double u = ferun::core::Random::getReal(random, 0.9, 1.0);
        double score = u * (extentSquared > 0 ? squared / extentSquared : 0) + 10;
        if (unit->getCurrentOrder().getAction().isMovement()) {
            score += 10;
        }
        candidates.emplace_back(score, unit);
    }
    if (candidates.empty()) {
        return;
    }
    // Ties keep the tiles' order, so the same draws pick the same unit.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto& [score, best] = candidates.front();
    const bool followedDone = followedActor != nullptr &&
                              (followedActor->getOrderDuration() == 0 ||
                               followedActor->getOrderElapsed() >= followedActor->getOrderDuration());
    if (followScore > score || followedDone) {
        followedActor = best;
        followScore = score - 5;
        destination = clamp(best->getTile().getPosition());
        moveDuration = 0.125;
    }
}

void CameraManager::shake(const Vector& point, double strength)
{
    world::World& world = gameScene.getWorld();
    const world::Tile* tile = world.getTileManager().getTileAt(point);
    const world::Player* controlled = world.findControlledPlayer();
    if (tile == nullptr || controlled == nullptr || !controlled->isVisible(*tile)) {
        return;
    }
    const Vector offset = point - position;
    const double r = std::sqrt(double(offset.x) * offset.x + double(offset.y) * offset.y + double(offset.z) * offset.z);
    const double amplitude = std::max((1 - r / 2048) * strength, 0.0);
    if (amplitude > shakeAmplitude) {
        shakeAmplitude = amplitude;
        shakeTime = 0;
        startShakeSwing();
    }
}

void CameraManager::startShakeSwing()
{
    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    const ferun::core::Matrix& rotation = camera.getRotation();
    shakeFrom = ferun::core::Math::getQuaternion(rotation);
    const double u1 = ferun::core::Random::getReal(random, 0.5, 1.0);
    const double u2 = ferun::core::Random::getReal(random, 0.5, 1.0);
    const double sign = shakeSign ? -1.0 : 1.0;
    // About the camera's own y axis first, then about the z axis that turn leaves.
    Vector rows[3] = {rowOf(rotation, 0), rowOf(rotation, 1), rowOf(rotation, 2)};
    const Vector yAxis = Vector(cameraMatrix[4], cameraMatrix[5], cameraMatrix[6], 0).normalize();
    for (Vector& row : rows) {
        row = turnAboutAxis(row, yAxis, sign * u1 * shakeAmplitude);
    }
    const Vector zAxis = Vector(rows[2]).normalize();
    for (Vector& row : rows) {
        row = turnAboutAxis(row, zAxis, sign * u2 * shakeAmplitude);
    }
    ferun::core::Matrix turned;
    for (int row = 0; row < 3; ++row) {
        turned[4 * row] = rows[row].x;
        turned[4 * row + 1] = rows[row].y;
        turned[4 * row + 2] = rows[row].z;
    }
    shakeTo = ferun::core::Math::getQuaternion(turned);
    shakeSign = !shakeSign;
}

void CameraManager::advanceShake(double frameTime)
{
    ferun::scene::Camera& camera = gameScene.getSceneCamera();
    shakeTime += frameTime;
    const double f = shakeTime / shakePeriod;
    const Vector orientation =
        ferun::core::Math::interpolateQuaternions(shakeFrom, shakeTo, static_cast<float>(std::min(f, 1.0)));
    camera.setRotation(ferun::scene::Component::getRotationMatrix(orientation));
    camera.updateTransformation();
    if (f >= 1) {
        shakeAmplitude /= 2;
        if (shakeAmplitude < 0.01) {
            shakeAmplitude = 0;
        }
        startShakeSwing();
        shakeTime = std::fmod(shakeTime, shakePeriod);
    }
}

} // namespace brennix::scene
