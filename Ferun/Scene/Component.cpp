#include "Ferun/Scene/Component.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/UpdateWalk.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/RenderQueueManager.h"
#include "Ferun/Video/Video.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

using ferun::core::Matrix;
using ferun::core::Vector;

namespace ferun::scene {

Vector Component::readVector(const Node& node)
{
    Vector value(0, 0, 0, 1);
    value = node.second.data();
    return value;
}

Component::Component(Scene* scene) : scene(scene) { updateLocalTransformation(); }

Component::~Component()
{
    // Nothing may leave a destructor; leaving the parent only edits two lists.
    if (parent != nullptr) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent = nullptr;
    }
}

Matrix Component::getRotationMatrix(const Vector& q)
{
    Matrix matrix;
    // Element 4 r + c is row r, column c.
    const float rows[3][3] = {
        {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y)},
        {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x)},
        {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y)}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            matrix[4 * row + column] = rows[row][column];
        }
    }
    return matrix;
}

void Component::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "absoluteCoordinates") {
        // The tree's own conversion: "true", "false", "1" and "0"; anything else throws.
        absoluteCoordinates = node.second.get_value<bool>();
    } else if (key == "material") {
        material = &getVideo().getMaterialManager().get(node.second.data(), true);
    } else if (key == "position") {
        setPosition(readVector(node));
    } else if (key == "rotation") {
        // Axis x, y, z and the angle in degrees.
        const Vector axisAngle = readVector(node);
        rotation = getRotationMatrix(ferun::core::Math::getRotationQuaternion(axisAngle));
        updateLocalTransformation();
    } else if (key == "scale") {
        setScale(readVector(node));
    } else if (key == "renderQueues") {
        clearRenderQueues();
        for (const Node& child : node.second) {
            if (child.first != "renderQueue") {
                continue;
            }
            // A queue the scene's manager lacks would leave the component drawn nowhere: the
            // read fails naming the queue.
            FERUN_ASSERT(scene != nullptr);
            scene->getRenderQueueManager().get(child.second.data());
            const std::string proxyName = child.second.get<std::string>("<xmlattr>.proxy", "");
            std::unique_ptr<ferun::video::Renderable> proxy;
            if (!proxyName.empty()) {
                proxy = createRenderableProxy(proxyName);
            }
            addRenderQueue(child.second.data(), std::move(proxy));
        }
    } else if (key == "updateQueues") {
        updateQueues.clear();
        for (const Node& child : node.second) {
            if (child.first == "updateQueue") {
                FERUN_ASSERT(scene != nullptr);
                addUpdateQueue(scene->getUpdateQueueManager().get(child.second.data()));
            }
        }
    } else {
        Blueprintable::deserializeNode(node);
    }
}

std::unique_ptr<ferun::video::Renderable> Component::createRenderableProxy(const std::string& name)
{
    FERUN_LOG_WARNING("Invalid renderable proxy \"" + name + "\" for component.");
    return nullptr;
}

void Component::updateLocalTransformation()
{
    for (int row = 0; row < 3; ++row) {
        localTransformation[4 * row] = rotation[4 * row] * scale.x;
        localTransformation[4 * row + 1] = rotation[4 * row + 1] * scale.y;
        localTransformation[4 * row + 2] = rotation[4 * row + 2] * scale.z;
        localTransformation[4 * row + 3] = 0;
    }
    localTransformation[12] = position.x;
    localTransformation[13] = position.y;
    localTransformation[14] = position.z;
    localTransformation[15] = 1;
    updateTransformation();
}

void Component::updateTransformation()
{
    if (parent == nullptr || absoluteCoordinates) {
        worldTransformation = localTransformation;
    } else {
        worldTransformation = parent->getWorldTransformation() * localTransformation;
    }
}

void Component::render()
{
    for (RenderQueueEntry& entry : renderQueues) {
        ferun::video::Renderable& drawable =
            entry.proxy != nullptr ? *entry.proxy : static_cast<ferun::video::Renderable&>(*this);
        drawable.markUsed();
        if (scene != nullptr) {
            scene->addToRenderQueue(entry.queue, drawable);
        }
    }
}

void Component::enqueueUpdate()
{
    UpdateWalk walk;
    walkUpdate(walk);
}

void Component::walkUpdate(UpdateWalk& walk)
{
    for (ferun::core::UpdateQueue* queue : updateQueues) {
        walk.add(*queue, *this);
    }
}

double Component::getTimeScale() const
{
    double product = timeScale;
    for (const Component* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        product *= ancestor->timeScale;
    }
    return product;
}

void Component::addRenderQueue(const std::string& queue, std::unique_ptr<ferun::video::Renderable> proxy)
{
    renderQueues.push_back(RenderQueueEntry{std::move(proxy), queue});
}

void Component::clearRenderQueues() { renderQueues.clear(); }

void Component::addUpdateQueue(ferun::core::UpdateQueue& queue) { updateQueues.push_back(&queue); }

void Component::lookAt(const Vector& target, const Vector& up)
{
    Vector forward = Vector(target.x - position.x, target.y - position.y, target.z - position.z, 0);
    forward.normalize();
    Vector side = up.cross(forward);
    side.normalize();
    Vector top = forward.cross(side);
    top.normalize();
    const Vector rows[3] = {forward, side, top};
    rotation = Matrix();
    for (int row = 0; row < 3; ++row) {
        rotation[4 * row] = rows[row].x;
        rotation[4 * row + 1] = rows[row].y;
        rotation[4 * row + 2] = rows[row].z;
    }
    updateLocalTransformation();
}

void Component::removeFromParent()
{
    if (parent == nullptr) {
        return;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
    if (!absoluteCoordinates) {
        updateTransformation();
    }
}

void Component::setPosition(const Vector& value)
{
    position = value;
    updateLocalTransformation();
}

void Component::setRotation(const Matrix& value)
{
    rotation = value;
    updateLocalTransformation();
}

void Component::setScale(const Vector& value)
{
    scale = value;
    updateLocalTransformation();
}

ferun::audio::Audio* Component::getAudio() const { return scene != nullptr ? scene->getAudio() : nullptr; }

ferun::core::Core& Component::getCore() const
{
    FERUN_ASSERT(scene != nullptr);
    return scene->getCore();
}

Factory& Component::getFactory() const
{
    FERUN_ASSERT(scene != nullptr);
    return scene->getFactory();
}

ferun::video::Video& Component::getVideo() const
{
    FERUN_ASSERT(scene != nullptr);
    return scene->getVideo();
}

} // namespace ferun::scene
