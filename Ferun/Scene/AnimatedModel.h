#pragma once

#include "Ferun/Scene/AnimationMode.h"
#include "Ferun/Scene/Model.h"

#include <atomic>
#include <deque>
#include <vector>

namespace ferun::video {
class Animation;
}

namespace ferun::scene {

struct AnimatedModelUniforms;

// A model of a skinned mesh: one matrix per bone, filled every update from the animation at
// the head of its queue. Entries play once (then leave the queue), loop or hold their last
// frame; subclasses hear when an entry starts and ends and when the bones moved. After the
// last once-entry the bones fall back to identity.
class AnimatedModel : public Model {
public:
    struct Entry {
        ferun::video::Animation* animation = nullptr;
        AnimationMode mode = AnimationMode::ONCE;
        double speed = 1.0;
    };

    explicit AnimatedModel(Scene* scene);

    // "mesh", then the bones are reset for it.
    void deserializeNode(const Node& node) override;
    // "AnimatedModelOccluder" through the scene's factory.
    std::unique_ptr<ferun::video::Renderable> createRenderableProxy(const std::string& name) override;

    virtual void onAnimationStarted(const Entry& entry);
    virtual void onAnimationEnded(const Entry& entry);
    virtual void onBonesUpdated();

    // Appends an entry; the first one starts at once and samples the current time.
    void addAnimation(ferun::video::Animation* animation, AnimationMode mode, double speed);
    // Empties the queue; the model returns to its bind pose.
    void clearAnimations();
    // Advances the head entry by the step times its speed.
    void setBonesFromAnimation(double step);
    void update(double frameTime) override { setBonesFromAnimation(frameTime); }
    // With an empty queue and a mesh with bones: one identity matrix per bone.
    void resetBones();
    // The bone in model space in the current pose: the mesh's bone, then the bone matrix.
    ferun::core::Matrix getBoneTransformation(std::uint32_t boneID) const;

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override;
    // Copies at most the block's 128 bone matrices to its start; warns once for more.
    void copyBones(ferun::core::Matrix* target) const;
    void computeMatrices(AnimatedModelUniforms& uniforms) const;

    double getTime() const { return time; }
    double getProgress() const { return progress; }
    const std::vector<ferun::core::Matrix>& getBones() const { return bones; }
    const std::deque<Entry>& getAnimationQueue() const { return animationQueue; }

private:
    std::deque<Entry> animationQueue;
    std::vector<ferun::core::Matrix> bones;
    double time = 0;
    double progress = 0;
    mutable std::atomic<bool> warnedAboutBones{false};
};

} // namespace ferun::scene
