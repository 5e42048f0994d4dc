#include "Ferun/Scene/AnimatedModel.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Scene/AnimatedModelUniforms.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/Animation.h"
#include "Ferun/Video/Mesh.h"

#include "Support/LogCapture.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::scene::AnimatedModel;
using ferun::scene::AnimationMode;
using ferun::scene::Scene;
using ferun::test::VideoHarness;
using ferun::video::Animation;

namespace {

// Writes down the hooks as they are called.
class Recorder : public AnimatedModel {
public:
    using AnimatedModel::AnimatedModel;
    void onAnimationStarted(const Entry& entry) override { journal.push_back("start " + entry.animation->getName()); }
    void onAnimationEnded(const Entry& entry) override { journal.push_back("end " + entry.animation->getName()); }
    void onBonesUpdated() override { ++boneUpdates; }
    std::vector<std::string> journal;
    int boneUpdates = 0;
};

// Two bones; the root slides along x by one unit a frame over four frames (0.1 s).
std::unique_ptr<Animation> makeSlide(const std::string& name, std::size_t bones = 2)
{
    auto clip = std::make_unique<Animation>(name, std::filesystem::path());
    std::vector<Animation::Keyframes> lists(bones, Animation::Keyframes(4));
    for (std::size_t frame = 0; frame < 4; ++frame) {
        lists[0][frame].translation = Vector(static_cast<float>(frame), 0, 0);
    }
    clip->setContent(std::vector<std::string>(bones, "Bone"), lists, 4, 30);
    return clip;
}

std::unique_ptr<ferun::video::Mesh> makeSkinnedMesh(ferun::video::Video& video, std::size_t boneCount)
{
    auto mesh = std::make_unique<ferun::video::Mesh>(video, "Skinned");
    auto bones = std::make_unique<ferun::video::Bones>();
    for (std::size_t bone = 0; bone < boneCount; ++bone) {
        bones->getNames().push_back("Bone" + std::to_string(bone));
        bones->getTransformations().push_back(
            ferun::core::Math::getTranslationMatrix(Vector(0, 0, static_cast<float>(bone))));
    }
    mesh->setBones(std::move(bones));
    return mesh;
}

class AnimatedModels : public testing::Test {
protected:
    VideoHarness harness{VideoHarness::withoutWindow()};
    Scene scene{harness.getVideo(), nullptr};
    std::unique_ptr<ferun::video::Mesh> mesh = makeSkinnedMesh(harness.getVideo(), 2);
    std::unique_ptr<Animation> walk = makeSlide("Walk");
    std::unique_ptr<Animation> wave = makeSlide("Wave");
};

} // namespace

TEST_F(AnimatedModels, OnceEntriesPlayInTurnThenTheBonesReturnToIdentity)
{
    Recorder model(&scene);
    model.setMesh(mesh.get());
    model.resetBones();
    EXPECT_EQ(model.getBones(), std::vector<Matrix>(2));
    // The first entry starts at once and is sampled at its start.
    model.addAnimation(walk.get(), AnimationMode::ONCE, 1);
    model.addAnimation(wave.get(), AnimationMode::ONCE, 2);
    EXPECT_EQ(model.journal, (std::vector<std::string>{"start Walk"}));
    EXPECT_EQ(model.getBones()[0][12], 0.0f);
    model.setBonesFromAnimation(walk->getDuration() / 2);
    EXPECT_NEAR(model.getProgress(), 0.5, 1e-9);
    EXPECT_NEAR(model.getBones()[0][12], 1.5f, 1e-5f);
    // Past the end: the next entry starts from its beginning.
    model.setBonesFromAnimation(walk->getDuration());
    EXPECT_EQ(model.journal, (std::vector<std::string>{"start Walk", "end Walk", "start Wave"}));
    EXPECT_EQ(model.getTime(), 0.0);
    EXPECT_EQ(model.getBones()[0][12], 0.0f);
    // At twice the speed half the duration reaches the end.
    model.setBonesFromAnimation(wave->getDuration() / 4);
    EXPECT_NEAR(model.getBones()[0][12], 1.5f, 1e-5f);
    model.setBonesFromAnimation(wave->getDuration());
    EXPECT_EQ(model.journal.back(), "end Wave");
    EXPECT_TRUE(model.getAnimationQueue().empty());
    EXPECT_EQ(model.getProgress(), 0.0);
    EXPECT_EQ(model.getBones(), std::vector<Matrix>(2));
    // Without entries nothing moves.
    const int updates = model.boneUpdates;
    model.update(1);
    EXPECT_EQ(model.boneUpdates, updates);
}

TEST_F(AnimatedModels, LoopAndHoldStayAtTheHead)
{
    struct Case {
        AnimationMode mode;
        double step;
        // Times after each of two updates, in durations.
        double first;
        double second;
    };
    // A loop takes one duration off per update, so a step of 2.5 durations stays above the end
    // for one more update; a hold sits at the end and passes it again on every step.
    for (const Case& test : {Case{AnimationMode::LOOP, 2.5, 1.5, 3.0}, Case{AnimationMode::LOOP, 0.75, 0.75, 0.5},
                             Case{AnimationMode::HOLD, 0.75, 0.75, 1.0}, Case{AnimationMode::HOLD, 3, 1, 1}}) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        SCOPED_TRACE(test.step);
        Recorder model(&scene);
        model.setMesh(mesh.get());
        model.addAnimation(walk.get(), test.mode, 1);
        model.addAnimation(wave.get(), AnimationMode::ONCE, 1);
        const double duration = walk->getDuration();
        model.setBonesFromAnimation(test.step * duration);
        EXPECT_NEAR(model.getTime() / duration, test.first, 1e-9);
        model.setBonesFromAnimation(test.step * duration);
        EXPECT_NEAR(model.getTime() / duration, test.second, 1e-9);
        EXPECT_EQ(model.getAnimationQueue().size(), 2u);
        EXPECT_EQ(model.journal.front(), "start Walk");
        EXPECT_TRUE(std::none_of(model.journal.begin(), model.journal.end(),
                                 [](const std::string& line) { return line == "start Wave"; }));
    }
    // A queue entry without clip is a programming error.
    AnimatedModel model(&scene);
    model.setMesh(mesh.get());
    EXPECT_ANY_THROW(model.addAnimation(nullptr, AnimationMode::LOOP, 1));
}

TEST_F(AnimatedModels, BoneTransformationsAndTheirChecks)
{
    AnimatedModel model(&scene);
    try {
        model.getBoneTransformation(0);
        ADD_FAILURE() << "a model without mesh answered";
    } catch (const std::exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Assertion \"getMesh()\" failed."), std::string::npos);
    }
    model.setMesh(mesh.get());
    model.addAnimation(walk.get(), AnimationMode::HOLD, 1);
    model.setBonesFromAnimation(walk->getDuration());
    // Bone 0 at its rest place (0, 0, 0) moved three along x; bone 1 stays at (0, 0, 1).
    const Vector root = model.getBoneTransformation(0) * Vector(0, 0, 0);
    EXPECT_NEAR(root.x, 3, 1e-5f);
    const Vector tip = model.getBoneTransformation(1) * Vector(0, 0, 0);
    EXPECT_NEAR(tip.z, 1, 1e-5f);
    EXPECT_NEAR(tip.x, 0, 1e-5f);
    try {
        model.getBoneTransformation(2);
        ADD_FAILURE() << "a bone beyond the mesh answered";
    } catch (const std::exception& exception) {
        EXPECT_NE(std::string(exception.what())
                      .find("Assertion \"boneID < getMesh()->getBones()->getTransformations().size()\" failed: Skinned"),
                  std::string::npos)
            << exception.what();
    }
    // A clip of another bone count than the mesh fails the update.
    AnimatedModel other(&scene);
    other.setMesh(mesh.get());
    const std::unique_ptr<Animation> three = makeSlide("Three", 3);
    EXPECT_ANY_THROW(other.addAnimation(three.get(), AnimationMode::LOOP, 1));
}

TEST_F(AnimatedModels, MoreBonesThanTheBlockHoldsAreCutWithOneWarning)
{
    const std::unique_ptr<ferun::video::Mesh> big = makeSkinnedMesh(harness.getVideo(), 130);
    AnimatedModel model(&scene);
    model.setMesh(big.get());
    model.resetBones();
    ASSERT_EQ(model.getBones().size(), 130u);
    ferun::test::LogCapture log;
    auto uniforms = std::make_unique<ferun::scene::AnimatedModelUniforms>();
    uniforms->bones[127][0] = 5;
    model.computeMatrices(*uniforms);
    model.computeMatrices(*uniforms);
    EXPECT_EQ(uniforms->bones[127], Matrix());
    const std::vector<std::string> lines = log.getLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("130 bones") != std::string::npos; }),
              1);
}
