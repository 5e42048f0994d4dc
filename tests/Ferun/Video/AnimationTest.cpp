#include "Ferun/Video/Animation.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Video/AnimationManager.h"

#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <cstring>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::test::LogCapture;
using ferun::test::readFile;
using ferun::test::TempDirectory;
using ferun::test::writeFile;
using ferun::video::Animation;

namespace {

Animation::Keyframe keyframe(Vector translation, Vector rotation = {0, 0, 0, 1}, Vector scale = {1, 1, 1, 1})
{
    return Animation::Keyframe{translation, rotation, scale};
}

// Two bones of three frames at 30 a second: the root moves along x, the tip turns about z.
std::unique_ptr<Animation> makeClip(const std::filesystem::path& path)
{
    auto clip = std::make_unique<Animation>("Clip", std::filesystem::path());
    if (!path.empty()) {
        writeFile(path, "");
        clip->setPath(path);
    }
    const float s = std::sqrt(0.5f);
    clip->setContent({"Root", "Tip"},
                    {{keyframe({0, 0, 0}), keyframe({1, 0, 0}), keyframe({2, 0, 0})},
                     {keyframe({0, 0, 0}), keyframe({0, 0, 0}, {0, 0, s, s}, {2, 2, 2}), keyframe({0, 0, 0}, {0, 0, 1, 0})}},
                    3, 30);
    return clip;
}

std::string anmHeader(std::uint8_t bones, std::uint32_t frames, std::uint32_t rate)
{
    ferun::core::Packet packet;
    packet.encodeData("ANM", 3);
    packet.encode("1.0");
    packet.encode(bones);
    packet.encode(frames);
    packet.encode(rate);
    return std::string(packet.getData().begin(), packet.getData().end());
}

void expectNear(const Matrix& actual, const Matrix& expected)
{
    for (int element = 0; element < 16; ++element) {
        EXPECT_NEAR(actual[element], expected[element], 1e-5f) << "element " << element;
    }
}

// Paths take the engine's locale: every test runs inside an engine core.
class AnimationClip : public testing::Test {
    ferun::test::TestCore core;
};

} // namespace

TEST_F(AnimationClip, WrittenClipReadsBackAndWritesTheSameBytes)
{
    TempDirectory directory;
    const std::unique_ptr<Animation> made = makeClip(directory / "Clip.anm");
    Animation& clip = *made;
    clip.save();
    const std::string bytes = readFile(directory / "Clip.anm");
    // Header, then per bone its name and 3 keyframes of 40 bytes; nothing after.
    ASSERT_EQ(bytes.size(), 3 + 4 + 1 + 4 + 4 + (5 + 120) + (4 + 120));
    EXPECT_EQ(bytes.substr(0, 16), anmHeader(2, 3, 30));
    EXPECT_FALSE(std::filesystem::exists(directory / "Clip.anm.tmp"));

    Animation loaded("Clip", directory / "Clip.anm");
    loaded.load();
    EXPECT_TRUE(loaded.isLoaded());
    EXPECT_EQ(loaded.getBoneNames(), clip.getBoneNames());
    EXPECT_EQ(loaded.getFrameCount(), 3u);
    EXPECT_EQ(loaded.getFrameRate(), 30u);
    EXPECT_DOUBLE_EQ(loaded.getDuration(), static_cast<double>(2.0f / 30.0f));
    for (std::size_t bone = 0; bone < 2; ++bone) {
        for (std::size_t frame = 0; frame < 3; ++frame) {
            const Animation::Keyframe& a = clip.getBones()[bone][frame];
            const Animation::Keyframe& b = loaded.getBones()[bone][frame];
            EXPECT_EQ(a.translation, b.translation);
            EXPECT_EQ(a.rotation, b.rotation);
            EXPECT_EQ(a.scale, b.scale);
            EXPECT_EQ(b.translation.w, 1.0f);
            EXPECT_EQ(b.scale.w, 1.0f);
        }
    }
    EXPECT_EQ(loaded.getBone("Tip"), &loaded.getBones()[1]);
    EXPECT_EQ(loaded.getBone("Nothing"), nullptr);
    loaded.save();
    EXPECT_EQ(readFile(directory / "Clip.anm"), bytes);

    // 31 frames at 30 a second last one second exactly.
    EXPECT_EQ(Animation::getDuration(31, 30), 1.0);
}

TEST_F(AnimationClip, DamagedOrForeignFilesLoadEmptyWithAWarning)
{
    const std::string key(40, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"empty", "", "Not an ANM file."},
        {"mesh", "MSH" + std::string("1.0\0", 4), "Not an ANM file."},
        {"version", "ANM" + std::string("2.0\0", 4), "Unknown ANM version \"2.0\"."},
        {"no terminator", "ANM1.0", "Damaged ANM file."},
        {"cut after rate", anmHeader(2, 3, 30), "do not fit"},
        {"cut in keyframe", anmHeader(1, 2, 30) + std::string("B\0", 2) + key + key.substr(0, 39), "Damaged ANM file."},
        {"name runs to the end", anmHeader(1, 1, 30) + std::string(41, 'B'), "Damaged ANM file."},
        {"no frames", anmHeader(0, 0, 30), "no frames"},
        {"no rate", anmHeader(1, 1, 0) + std::string("B\0", 2) + key, "frame rate of 0"},
        {"bones beyond bytes", anmHeader(255, 1, 30) + std::string("B\0", 2) + key, "do not fit"},
        {"frames beyond cap", anmHeader(0, 0xFFFFFFFFu, 30), "at most"},
    };
    TempDirectory directory;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        writeFile(directory / "Bad.anm", test.bytes);
        Animation clip("Bad", directory / "Bad.anm");
        LogCapture log;
        EXPECT_NO_THROW(clip.load());
        EXPECT_TRUE(clip.isLoaded());
        EXPECT_TRUE(clip.getBones().empty());
        EXPECT_TRUE(clip.getBoneNames().empty());
        EXPECT_TRUE(log.contains(test.warning)) << log.getText();
        std::vector<Matrix> none;
        EXPECT_NO_THROW(clip.getBoneTransformations(none, 0.5, none));
    }

    // A file that is not there fails the load, naming the file.
    Animation absent("Absent", directory / "Bad.anm");
    std::filesystem::remove(directory / "Bad.anm");
    try {
        absent.load();
        ADD_FAILURE() << "a missing file loaded";
    } catch (const std::exception& exception) {
        EXPECT_NE(std::string(exception.what()).find("Bad.anm"), std::string::npos) << exception.what();
    }
    EXPECT_FALSE(absent.isLoaded());
}

TEST_F(AnimationClip, OtherFrameRatesPlayAtTheirOwnRateAndAreNamed)
{
    TempDirectory directory;
    const std::string key = std::string(12, '\0') + std::string("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\x3f", 16)
        + std::string(12, '\0');
    writeFile(directory / "Slow.anm", anmHeader(1, 6, 25) + std::string("B\0", 2) + key + key + key + key + key + key);
    Animation clip("Slow", directory / "Slow.anm");
    testing::internal::CaptureStderr();
    clip.load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Slow\n");
    EXPECT_EQ(clip.getFrameRate(), 25u);
    EXPECT_EQ(clip.getDuration(), static_cast<double>(5.0f / 25.0f));
}

TEST_F(AnimationClip, SamplingBlendsNeighbourFramesAboutTheBindPosition)
{
    const std::unique_ptr<Animation> made = makeClip({});
    const Animation& clip = *made;
    // Bind positions: the root at the origin, the tip one unit up z.
    const std::vector<Matrix> bindPose = {Matrix(), ferun::core::Math::getTranslationMatrix(Vector(0, 0, 1))};
    std::vector<Matrix> bones(2);
    const double duration = clip.getDuration();
    struct Case {
        const char* name;
        double time;
        float rootX;
    };
    // Before the start samples frame 0, past the end the last frame exactly, a frame's own
    // time that frame unblended, halfway between two frames their mean.
    for (const Case& test : {Case{"before", -1, 0}, Case{"after", 10, 2}, Case{"frame", duration / 2, 1},
                             Case{"between", duration / 4, 0.5f}}) {
        SCOPED_TRACE(test.name);
        clip.getBoneTransformations(bones, test.time, bindPose);
        EXPECT_NEAR(bones[0][12], test.rootX, 1e-5f);
    }
    // Frame 1 of the tip: a quarter turn about z and scale 2 about its bind position (0, 0, 1):
    // x goes to 2y, y to -2x, and the pivot stays where it is.
    clip.getBoneTransformations(bones, duration / 2, bindPose);
    const Vector pivot = bones[1] * Vector(0, 0, 1);
    EXPECT_NEAR(pivot.x, 0, 1e-5f);
    EXPECT_NEAR(pivot.y, 0, 1e-5f);
    EXPECT_NEAR(pivot.z, 1, 1e-5f);
    const Vector moved = bones[1] * Vector(1, 0, 1);
    EXPECT_NEAR(moved.x, 0, 1e-5f);
    EXPECT_NEAR(moved.y, 2, 1e-5f);
    EXPECT_NEAR(moved.z, 1, 1e-5f);

    // A clip sampled for a mesh of another bone count throws and writes nothing.
    std::vector<Matrix> three(3, ferun::core::Math::getTranslationMatrix(Vector(7, 7, 7)));
    std::vector<Matrix> fourBones(4);
    try {
        clip.getBoneTransformations(three, 0, fourBones);
        ADD_FAILURE() << "a bone count mismatch sampled";
    } catch (const std::exception& exception) {
        EXPECT_NE(std::string(exception.what())
                      .find("Animation \"Clip\": Animation bone count (2) does not match mesh bone count (4)."),
                  std::string::npos)
            << exception.what();
    }
    EXPECT_EQ(three[0][12], 7.0f);
}

TEST_F(AnimationClip, QuaternionsBlendTheShortWayAndOneFrameHoldsItsPose)
{
    Animation clip("Turn", {});
    // Opposite signs of nearly the same rotation: the blend stays near the identity.
    clip.setContent({"Bone"}, {{keyframe({0, 0, 0}, {0, 0, 0, 1}), keyframe({0, 0, 0}, {0, 0, 0.1f, -0.995f})}}, 2, 30);
    std::vector<Matrix> bones(1);
    const std::vector<Matrix> bindPose(1);
    clip.getBoneTransformations(bones, clip.getDuration() / 2, bindPose);
    EXPECT_GT(bones[0][0], 0.99f);
    EXPECT_GT(bones[0][5], 0.99f);

    // One frame lasts no time: every time samples that frame.
    Animation still("Still", {});
    still.setContent({"Bone"}, {{keyframe({3, 0, 0})}}, 1, 30);
    EXPECT_EQ(still.getDuration(), 0.0);
    for (const double time : {-1.0, 0.0, 0.5}) {
        still.getBoneTransformations(bones, time, bindPose);
        expectNear(bones[0], ferun::core::Math::getTranslationMatrix(Vector(3, 0, 0)));
    }
}

TEST_F(AnimationClip, SaveRefusesWhatTheFormatCannotHold)
{
    TempDirectory directory;
    const std::unique_ptr<Animation> made = makeClip(directory / "Big.anm");
    Animation& clip = *made;
    const std::string before = readFile(directory / "Big.anm");
    std::vector<std::string> names(256, "Bone");
    std::vector<Animation::Keyframes> bones(256, Animation::Keyframes(1));
    clip.setContent(names, bones, 1, 30);
    LogCapture log;
    clip.save();
    EXPECT_TRUE(log.contains("Cannot write 256 bones; at most 255 fit.")) << log.getText();
    EXPECT_EQ(readFile(directory / "Big.anm"), before);

    ferun::core::Packet packet;
    EXPECT_NE(Animation::writeANM({"Short"}, {Animation::Keyframes(1)}, 2, 30, packet), "");
    EXPECT_EQ(packet.getSize(), 0u);
}

TEST_F(AnimationClip, ManagerLoadsTheClipsOfItsFolders)
{
    TempDirectory directory;
    makeClip(directory / "Units/Walk.anm")->save();
    makeClip(directory / "Units/Run.anm")->save();
    writeFile(directory / "Units/Notes.txt", "not a clip");
    ferun::video::AnimationManager manager;
    manager.addDirectory(directory.getPath());
    manager.loadAll(4);
    EXPECT_EQ(manager.get("Units/Walk", false).getBoneNames(), (std::vector<std::string>{"Root", "Tip"}));
    EXPECT_EQ(manager.get("Units/Run", false).getFrameCount(), 3u);
    EXPECT_EQ(manager.find("Units/Notes"), nullptr);
}
