#pragma once

#include "Ferun/Core/Blueprintable.h"
#include "Ferun/Core/Matrix.h"
#include "Ferun/Core/Updatable.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/Deletable.h"
#include "Ferun/Video/Renderable.h"

#include <memory>
#include <string>
#include <vector>

namespace ferun::audio {
class Audio;
}
namespace ferun::core {
class Core;
class UpdateQueue;
} // namespace ferun::core
namespace ferun::video {
class Material;
class Video;
} // namespace ferun::video

namespace ferun::scene {

class Container;
class Factory;
class Scene;
class UpdateWalk;

// A node of the scene graph: position, rotation and scale relative to its parent, the world
// transformation that follows from them, and the render and update queues it is drawn and
// updated in. Matrices act on row vectors (p' = p x M, the translation in elements 12 to 14);
// in the code's Matrix product, where B is applied first in A * B, "local then parent" is
// parent * local. The local x axis is forward and z points up.
//
// Configured from XML or a blueprint; keys the class does not know are warned about. Not
// owned by its parent: whoever made a component owns it, and a component leaves its parent's
// list when it is destroyed.
class Component : public ferun::core::Blueprintable,
                  public ferun::core::Updatable,
                  public ferun::video::Renderable,
                  public Deletable {
public:
    // Where and as what the component is drawn: its own Renderable part without proxy.
    struct RenderQueueEntry {
        std::unique_ptr<ferun::video::Renderable> proxy;
        std::string queue;
    };

    explicit Component(Scene* scene);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    using ferun::core::Blueprintable::deserialize;
    void deserializeNode(const Node& node) override;

    // The drawable that stands for this component in a queue, by name; null and a warning for
    // a name the class does not know.
    virtual std::unique_ptr<ferun::video::Renderable> createRenderableProxy(const std::string& name);
    // World = local, or local then the parent's world unless the coordinates are absolute.
    virtual void updateTransformation();
    // The tree walk of the scene's render: marks the drawables used and hands them to their
    // queues; a container goes on into its visible children.
    virtual void render();
    // Puts the component and its active subtrees into their update queues, on the calling
    // thread.
    virtual void enqueueUpdate();
    // The tree walk of the scene's update: hands the component to the walk for its update
    // queues; a container goes on into its active children. The scene's walk runs on several
    // threads at once in different subtrees: an override reads what it decides on, and
    // changes nothing.
    virtual void walkUpdate(UpdateWalk& walk);

    using ferun::video::Renderable::render;

    // Updatable: the product of the time scales from here to the root, which the update
    // queues multiply the frame time with.
    double getSpeed() const override { return getTimeScale(); }
    double getTimeScale() const;

    // Deletable: components may go at once.
    bool isDeletable() const override { return true; }

    void addRenderQueue(const std::string& queue, std::unique_ptr<ferun::video::Renderable> proxy);
    void clearRenderQueues();
    void addUpdateQueue(ferun::core::UpdateQueue& queue);
    void clearUpdateQueues() { updateQueues.clear(); }

    // Turns the local x axis towards the target with the local z axis as close to up as it
    // may be.
    void lookAt(const ferun::core::Vector& target, const ferun::core::Vector& up);
    void removeFromParent();
    void updateLocalTransformation();

    void setPosition(const ferun::core::Vector& value);
    // Only the upper 3 x 3 part is used.
    void setRotation(const ferun::core::Matrix& value);
    void setScale(const ferun::core::Vector& value);
    void setTimeScale(double value) { timeScale = value; }
    void setActive(bool value) { active = value; }
    void setVisible(bool value) { visible = value; }
    void setAbsoluteCoordinates(bool value) { absoluteCoordinates = value; }
    void setMaterial(ferun::video::Material* value) { material = value; }

    // The rows of the rotation of a unit quaternion (x, y, z, w).
    static ferun::core::Matrix getRotationMatrix(const ferun::core::Vector& quaternion);

    ferun::audio::Audio* getAudio() const;
    ferun::core::Core& getCore() const;
    Factory& getFactory() const;
    ferun::video::Video& getVideo() const;
    Scene* getScene() const { return scene; }
    Container* getParent() const { return parent; }
    bool isActive() const { return active; }
    bool isVisible() const { return visible; }
    bool hasAbsoluteCoordinates() const { return absoluteCoordinates; }
    double getOwnTimeScale() const { return timeScale; }
    const ferun::core::Vector& getPosition() const { return position; }
    const ferun::core::Matrix& getRotation() const { return rotation; }
    const ferun::core::Vector& getScale() const { return scale; }
    const ferun::core::Matrix& getLocalTransformation() const { return localTransformation; }
    const ferun::core::Matrix& getWorldTransformation() const { return worldTransformation; }
    ferun::video::Material* getMaterial() const { return material; }
    const std::vector<RenderQueueEntry>& getRenderQueues() const { return renderQueues; }
    const std::vector<ferun::core::UpdateQueue*>& getUpdateQueues() const { return updateQueues; }

protected:
    friend class Container;

    // A vector tag's "x y z" text; w stays 1.
    static ferun::core::Vector readVector(const Node& node);

    // What the update walk and the time scale's climb through the ancestors read, together and
    // apart from the transformations below: those a moving component (a weapon following its
    // member's bones) writes every frame, on whichever thread updates it, and the lines read by
    // the walk on the other threads stay valid in their caches.
    bool active = true;
    bool absoluteCoordinates = false;
    bool visible = true;
    double timeScale = 1.0;
    Container* parent = nullptr;
    Scene* scene;
    std::vector<ferun::core::UpdateQueue*> updateQueues;
    // What the drawing classes bind as set 1; none by default.
    ferun::video::Material* material = nullptr;
    std::vector<RenderQueueEntry> renderQueues;
    ferun::core::Matrix worldTransformation;
    ferun::core::Vector position{0, 0, 0, 1};
    ferun::core::Matrix rotation;
    ferun::core::Vector scale{1, 1, 1, 1};
    ferun::core::Matrix localTransformation;
};

} // namespace ferun::scene
