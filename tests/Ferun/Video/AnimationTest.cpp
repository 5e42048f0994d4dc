#include "Ferun/Video/Animation.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/AnimationManager.h"

#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/TestCore.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <cstring>
#include <random>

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
    EXPECT_EQ(ferun::test::temporariesBeside(directory / "Clip.anm"), std::vector<std::string>());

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

namespace {

// The import samples beside the tests; loading converts them, so each test reads a copy.
std::filesystem::path copyImport(const TempDirectory& directory, const std::string& name)
{
    const std::filesystem::path target = directory / name;
    std::filesystem::copy_file(std::filesystem::path(FERUN_VIDEO_TEST_DATA) / ".." / "Imports" / name, target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

} // namespace

TEST_F(AnimationClip, XMLClipsLoadAndAreConvertedToANM)
{
    TempDirectory directory;
    {
        const std::filesystem::path path = copyImport(directory, "Wave0_9.xml");
        Animation clip("Wave", path);
        clip.load();
        EXPECT_TRUE(clip.isLoaded());
        EXPECT_EQ(clip.getBoneNames(), (std::vector<std::string>{"Root", "Tip"}));
        EXPECT_EQ(clip.getFrameCount(), 2u);
        EXPECT_EQ(clip.getFrameRate(), 30u);
        // An XML clip lasts frames / rate until it is read from its ANM file.
        EXPECT_DOUBLE_EQ(clip.getDuration(), static_cast<double>(2.0f / 30.0f));
        const Animation::Keyframes& root = *clip.getBone("Root");
        EXPECT_EQ(root[0].translation, Vector(0, 2, 0, 1));
        EXPECT_EQ(root[0].rotation, Vector(0, 0, 0, 1));
        EXPECT_EQ(root[0].scale, Vector(1, 1, 1, 1));
        // A component's missing x, y or z is 0, for the scale as well.
        EXPECT_EQ(root[1].scale, Vector(2, 0, 0, 1));
        EXPECT_EQ(root[1].rotation, Vector(0, 0, 0.70710677f, 0.70710677f));
        EXPECT_EQ(clip.getBones()[1][1].translation, Vector(1, 0, 0, 1));
        EXPECT_EQ(clip.getPath(), directory / "Wave0_9.anm");
        EXPECT_FALSE(std::filesystem::exists(path));
        Animation binary("Wave", directory / "Wave0_9.anm");
        binary.load();
        EXPECT_EQ(binary.getBones()[0][1].scale, Vector(2, 0, 0, 1));
        EXPECT_DOUBLE_EQ(binary.getDuration(), static_cast<double>(1.0f / 30.0f));
    }
    {
        const std::filesystem::path path = copyImport(directory, "Wave1_0.xml");
        Animation clip("Wave", path);
        clip.load();
        // 29.5 frames a second round to 30.
        EXPECT_EQ(clip.getFrameRate(), 30u);
        ASSERT_EQ(clip.getBones().size(), 1u);
        EXPECT_EQ(clip.getBones()[0][1].translation, Vector(1, 2, 3, 1));
        EXPECT_EQ(clip.getBones()[0][1].scale, Vector(2, 2, 2, 1));
        EXPECT_TRUE(std::filesystem::exists(directory / "Wave1_0.anm"));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    // A rate of 29.4 rounds to 29; numbers beyond ten a frame are ignored.
    writeFile(directory / "Slow.xml", "<animation version='1.0' frames='1' frameRate='29.4'>"
                                      "<bone name='A'>1 2 3 0 0 0 1 1 1 1 99 99</bone></animation>");
    Animation slow("Slow", directory / "Slow.xml");
    slow.load();
    EXPECT_EQ(slow.getFrameRate(), 29u);
    EXPECT_EQ(slow.getBones()[0][0].translation, Vector(1, 2, 3, 1));

    // Without a version the document is of the oldest, unsupported one: nothing is read or
    // converted, and the clip is loaded empty.
    LogCapture log;
    writeFile(directory / "Old.xml", "<animation frames='1' frameRate='30'><bone name='A'><frame/></bone></animation>");
    Animation old("Old", directory / "Old.xml");
    old.load();
    EXPECT_TRUE(old.isLoaded());
    EXPECT_TRUE(old.getBones().empty());
    EXPECT_TRUE(log.contains("\"" + (directory / "Old.xml").string() + "\": Unsupported XML version \"0.8\"."))
        << log.getText();
    EXPECT_TRUE(std::filesystem::exists(directory / "Old.xml"));
    EXPECT_FALSE(std::filesystem::exists(directory / "Old.anm"));
}

TEST_F(AnimationClip, XMLClipsThatTheBinaryFormCannotHoldAreRefused)
{
    std::string manyBones;
    for (int bone = 0; bone < 129; ++bone) {
        manyBones += "<bone name='B'><frame/></bone>";
    }
    struct Case {
        const char* name;
        std::string document;
        const char* reason;
    };
    const Case cases[] = {
        {"fewer frames than the count", "<animation version='0.9' frames='2' frameRate='30'><bone name='A'><frame/></bone></animation>",
         "Bone \"A\" has 1 keyframes for 2 frames."},
        {"more frames than the count", "<animation version='0.9' frames='1' frameRate='30'><bone name='A'><frame/><frame/></bone></animation>",
         "Bone \"A\" has 2 keyframes for 1 frames."},
        {"numbers missing", "<animation version='1.0' frames='2' frameRate='30'><bone name='A'>0 0 0 0 0 0 1 1 1 1 0 0</bone></animation>",
         "Bone \"A\" has 1 keyframes for 2 frames."},
        {"a word among the numbers", "<animation version='1.0' frames='1' frameRate='30'><bone name='A'>0 0 x 0 0 0 1 1 1 1</bone></animation>",
         "Bone \"A\" has 0 keyframes for 1 frames."},
        {"no frames", "<animation version='1.0' frames='0' frameRate='30'/>", "The animation has 0 frames"},
        {"rate rounds to 0", "<animation version='1.0' frames='1' frameRate='0.4'/>", "rounds to no usable rate"},
        {"negative rate", "<animation version='1.0' frames='1' frameRate='-30'/>", "rounds to no usable rate"},
        {"another rate in 0.9", "<animation version='0.9' frames='1' frameRate='25'/>",
         "Assertion \"frameRate == 30\" failed: Bad"},
        {"129 bones", "<animation version='0.9' frames='1' frameRate='30'>" + manyBones + "</animation>",
         "Assertion \"bones.size() <= 128\" failed."},
        {"bone without a name", "<animation version='0.9' frames='1' frameRate='30'><bone><frame/></bone></animation>",
         "No such node (<xmlattr>.name)"},
        {"no frame count", "<animation version='1.0' frameRate='30'/>", "No such node (<xmlattr>.frames)"},
        {"no animation", "<clip/>", "No such node (animation)"},
    };
    TempDirectory directory;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path path = directory / "Bad.xml";
        writeFile(path, test.document);
        Animation clip("Bad", path);
        const std::string message = ferun::test::messageOf([&clip] { clip.load(); });
        EXPECT_NE(message.find(path.string() + ": "), std::string::npos) << message;
        EXPECT_NE(message.find(test.reason), std::string::npos) << message;
        EXPECT_FALSE(clip.isLoaded());
        EXPECT_TRUE(clip.getBones().empty());
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(directory / "Bad.anm"));
    }

    // 128 bones are accepted.
    std::string enough;
    for (int bone = 0; bone < 128; ++bone) {
        enough += "<bone name='B" + std::to_string(bone) + "'><frame/></bone>";
    }
    writeFile(directory / "Enough.xml", "<animation version='0.9' frames='1' frameRate='30'>" + enough + "</animation>");
    Animation clip("Enough", directory / "Enough.xml");
    clip.load();
    EXPECT_EQ(clip.getBones().size(), 128u);
}

TEST_F(AnimationClip, ManagerTakesXMLClipsAndConvertsThem)
{
    TempDirectory directory;
    std::filesystem::create_directories(directory / "Units");
    copyImport(directory, "Wave1_0.xml");
    std::filesystem::rename(directory / "Wave1_0.xml", directory / "Units/Wave.xml");
    ferun::video::AnimationManager manager;
    manager.addDirectory(directory.getPath());
    manager.loadAll(2);
    EXPECT_EQ(manager.get("Units/Wave", false).getFrameCount(), 2u);
    EXPECT_TRUE(std::filesystem::exists(directory / "Units/Wave.anm"));
    EXPECT_FALSE(std::filesystem::exists(directory / "Units/Wave.xml"));
}

// What the fuzz target holds, on damaged copies of the samples: every copy either reads into a
// clip of one keyframe a frame for every bone, or is refused and leaves the clip empty.
TEST_F(AnimationClip, DamagedXMLClipsAreReadWholeOrRefused)
{
    const std::filesystem::path imports = std::filesystem::path(FERUN_VIDEO_TEST_DATA) / ".." / "Imports";
    const std::string alphabet = "0123456789 -.e<>/=\"x";
    std::mt19937 random(11);
    for (const char* name : {"Wave0_9.xml", "Wave1_0.xml"}) {
        SCOPED_TRACE(name);
        const std::string original = readFile(imports / name);
        int read = 0;
        for (int round = 0; round < 1500; ++round) {
            std::string text = original;
            for (int change = 0; change < 1 + round % 3; ++change) {
                const std::size_t at = random() % text.size();
                if (random() % 8 == 0) {
                    text.resize(at);
                    break;
                }
                text[at] = alphabet[random() % alphabet.size()];
            }
            Animation clip("Damaged", {});
            try {
                boost::property_tree::ptree document;
                ferun::core::readXMLText(text, document);
                if (std::string(name) == "Wave0_9.xml") {
                    clip.loadVersion_0_9(document.get_child("animation"));
                } else {
                    clip.loadVersion_1_0(document.get_child("animation"));
                }
            } catch (const std::exception&) {
                ASSERT_TRUE(clip.getBones().empty());
                continue;
            }
            ++read;
            ASSERT_GT(clip.getFrameRate(), 0u);
            for (const Animation::Keyframes& keyframes : clip.getBones()) {
                ASSERT_EQ(keyframes.size(), clip.getFrameCount());
            }
        }
        EXPECT_GT(read, 0);
    }
}
