#include "Ferun/Scene/AnimatedModel.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/AnimatedModelUniforms.h"
#include "Ferun/Scene/Factory.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace ferun::scene {

AnimatedModel::AnimatedModel(Scene* scene) : Model(scene)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<AnimatedModelUniforms>();
    resetBones();
}

void AnimatedModel::deserializeNode(const Node& node)
{
    Model::deserializeNode(node);
    if (getNodeName(node) == "mesh") {
        resetBones();
    }
}

std::unique_ptr<ferun::video::Renderable> AnimatedModel::createRenderableProxy(const std::string& name)
{
    return getFactory().createRenderableProxy(*this, name);
}

void AnimatedModel::onAnimationStarted(const Entry& entry) { static_cast<void>(entry); }

void AnimatedModel::onAnimationEnded(const Entry& entry) { static_cast<void>(entry); }

void AnimatedModel::onBonesUpdated() {}

void AnimatedModel::addAnimation(ferun::video::Animation* animation, AnimationMode mode, double speed)
{
    animationQueue.push_back(Entry{animation, mode, speed});
    if (animationQueue.size() == 1) {
        onAnimationStarted(animationQueue.front());
        setBonesFromAnimation(0);
    }
}

void AnimatedModel::clearAnimations()
{
    animationQueue.clear();
    time = 0;
    progress = 0;
    resetBones();
}

void AnimatedModel::setBonesFromAnimation(double step)
{
    if (animationQueue.empty() || mesh == nullptr) {
        return;
    }
    Entry* entry = &animationQueue.front();
    time += step * entry->speed;
    FERUN_ASSERT(entry->animation);
    double duration = entry->animation->getDuration();
    if (time > duration) {
        onAnimationEnded(*entry);
        switch (entry->mode) {
        case AnimationMode::LOOP:
            time -= duration;
            break;
        case AnimationMode::HOLD:
            time = duration;
            break;
        case AnimationMode::ONCE:
        default:
            time = 0;
            animationQueue.pop_front();
            if (animationQueue.empty()) {
                progress = 0;
                resetBones();
                return;
            }
            entry = &animationQueue.front();
            FERUN_ASSERT(entry->animation);
            duration = entry->animation->getDuration();
            break;
        }
        onAnimationStarted(*entry);
    }
    // A clip of one frame lasts no time and sits at its end.
    progress = duration > 0 ? time / duration : 1.0;
    const ferun::video::Animation& animation = *entry->animation;
    bones.resize(animation.getBones().size());
    static const std::vector<ferun::core::Matrix> noBones;
    const ferun::video::Bones* meshBones = mesh->getBones();
    animation.getBoneTransformations(bones, time, meshBones != nullptr ? meshBones->getTransformations() : noBones);
    onBonesUpdated();
}

void AnimatedModel::resetBones()
{
    if (!animationQueue.empty() || mesh == nullptr || mesh->getBones() == nullptr) {
        return;
    }
    bones.assign(mesh->getBones()->getTransformations().size(), ferun::core::Matrix());
    onBonesUpdated();
}

ferun::core::Matrix AnimatedModel::getBoneTransformation(std::uint32_t boneID) const
{
    FERUN_ASSERT(getMesh());
    const std::string& meshName = mesh->getName();
    FERUN_ASSERT_MSG(getMesh()->getBones(), meshName);
    FERUN_ASSERT_MSG(boneID < getMesh()->getBones()->getTransformations().size(), meshName);
    FERUN_ASSERT_MSG(boneID < bones.size(),
                     std::to_string(boneID) + " " + std::to_string(bones.size()) + " " + meshName);
    // "mesh bone, then bone matrix".
    return bones[boneID] * mesh->getBones()->getTransformations()[boneID];
}

void AnimatedModel::copyBones(ferun::core::Matrix* target) const
{
    std::size_t count = bones.size();
    if (count > ferun::core::limits::maxModelBones) {
        if (!warnedAboutBones.exchange(true)) {
            FERUN_LOG_WARNING("Animated model with " + std::to_string(count) + " bones: only the first "
                              + std::to_string(ferun::core::limits::maxModelBones) + " are drawn.");
        }
        count = ferun::core::limits::maxModelBones;
    }
    std::copy_n(bones.begin(), count, target);
}

void AnimatedModel::computeMatrices(AnimatedModelUniforms& uniforms) const
{
    copyBones(uniforms.bones);
    Model::computeMatrices(uniforms);
}

void AnimatedModel::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    // About 8 KiB: kept off the recording worker's stack frame limits by being built in place.
    thread_local AnimatedModelUniforms uniforms;
    uniforms = AnimatedModelUniforms();
    computeMatrices(uniforms);
    getColors(uniforms.colors);
    uniformBuffer.update(uniforms);
}

} // namespace ferun::scene
