#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"
#include "Ferun/GUI/Cinematic.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Texture.h"

#include "Support/GUIPicture.h"
#include "Support/TempDirectory.h"
#include "Support/TestClips.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using ferun::core::Vector;
using ferun::gui::Cinematic;

namespace {

// A root with the game's GUI data, the planar pipeline and the video-clip system, its clips
// made by the ffmpeg program into a temporary folder.
struct CinematicPicture {
    CinematicPicture() : picture(GUI_DATA_DIRECTORY)
    {
        ferun::video::Pipeline& planar = picture.video.getVideo().getPipelineManager().get("GUIPlanar", false);
        planar.load();
        planar.build();
        picture.gui->getBlueprintManager().addDirectory(GUI_DATA_DIRECTORY "/GUI/Blueprints");
        picture.gui->getBlueprintManager().loadAll(1);
        picture.gui->setCinematics(&cinematics);
    }

    ~CinematicPicture()
    {
        picture.gui->setCinematics(nullptr);
        picture.gui->setAudio(nullptr);
    }

    void addClips()
    {
        cinematics.getClipManager().addDirectory(directory.getPath());
        cinematics.getClipManager().loadUnloaded(1);
    }

    // Runs the worker dry, then one frame's update of the component.
    void step(Cinematic& cinematic, double seconds)
    {
        cinematics.getPool().wait();
        cinematic.update(seconds);
    }

    void waitForFrames(Cinematic& cinematic)
    {
        for (int attempt = 0; attempt < 2000 && (cinematic.getClip()->getFramesAhead() <= 0 ||
                                                 cinematic.getQueuedFramesCount() <
                                                     static_cast<std::uint32_t>(cinematic.getClip()->getFramesAhead()));
             ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        cinematics.getPool().wait();
    }

    ferun::test::TempDirectory directory;
    ferun::test::GUIPicture picture;
    ferun::cinematics::Cinematics cinematics;
};

// The first frame of the test pattern as the ffmpeg program itself turns it into RGB.
std::vector<std::uint8_t> referenceFrame(const std::filesystem::path& clip, const std::filesystem::path& output)
{
    const std::string command = "ffmpeg -nostdin -v error -y -i '" + clip.string() +
                                "' -frames:v 1 -f rawvideo -pix_fmt rgb24 '" + output.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    std::ifstream stream(output, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

// An odd width makes the decoder pad every row: the planes must be repacked, not read on.
TEST(Cinematic, DrawsTheClipsFrameAsTheDecoderGivesIt)
{
    CinematicPicture fixture;
    const std::filesystem::path clip = ferun::test::makeClip(fixture.directory / "Pattern.mkv", "63x47", "10", 1);
    const std::vector<std::uint8_t> reference = referenceFrame(clip, fixture.directory / "Pattern.rgb");
    ASSERT_EQ(reference.size(), 63u * 47u * 3u);
    fixture.addClips();

    Cinematic cinematic(*fixture.picture.gui);
    cinematic.setPreferredSize(Vector(63, 47, 0, 1));
    cinematic.setPreferredPosition(Vector(10, 20, 0, 1));
    fixture.picture.gui->addChild(cinematic);
    cinematic.setVideo("Pattern");
    // Until the first frame is uploaded there is no picture.
    fixture.picture.draw();
    EXPECT_EQ(fixture.picture.countLit(0, 0, 200, 200), 0u);
    fixture.waitForFrames(cinematic);
    EXPECT_EQ(cinematic.getFrameRate(), 10u);
    cinematic.play();
    fixture.step(cinematic, 0);
    EXPECT_TRUE(cinematic.getImage().isVisible());
    ASSERT_NE(cinematic.getClip()->getCurrentFrame(), nullptr);
    EXPECT_GT(cinematic.getClip()->getCurrentFrame()->getLineSize(0), 63);
    fixture.picture.draw();

    std::uint32_t mismatches = 0;
    for (std::uint32_t y = 0; y < 47; ++y) {
        for (std::uint32_t x = 0; x < 63; ++x) {
            const auto pixel = fixture.picture.at(10 + x, 20 + y);
            const std::uint8_t* expected = &reference[(y * 63 + x) * 3];
            for (std::size_t channel = 0; channel < 3; ++channel) {
                if (std::abs(static_cast<int>(pixel[channel]) - expected[channel]) > 1) {
                    ++mismatches;
                    ADD_FAILURE() << x << ", " << y << " channel " << channel << ": " << int(pixel[channel])
                                  << " instead of " << int(expected[channel]);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
    // Nothing beyond the component.
    EXPECT_EQ(fixture.picture.countLit(0, 0, 10, 200), 0u);
    EXPECT_EQ(fixture.picture.countLit(73, 0, 200, 200), 0u);

    // The next frame goes into the other buffer; the one drawn before stays as it was.
    const std::uint32_t first = cinematic.getImage().getBufferIndex();
    fixture.step(cinematic, 0.1);
    EXPECT_NE(cinematic.getImage().getBufferIndex(), first);
    EXPECT_TRUE(cinematic.getImage().getRedTexture(first)->isBuilt());
    fixture.picture.draw();
    EXPECT_GT(fixture.picture.countLit(10, 20, 73, 67), 63u * 47u / 2);

    // Stopped, the picture and the subtitles go.
    cinematic.stop();
    EXPECT_FALSE(cinematic.isPlaying());
    fixture.picture.draw();
    EXPECT_EQ(fixture.picture.countLit(0, 0, 200, 200), 0u);
    fixture.picture.gui->removeChild(cinematic);
    EXPECT_EQ(fixture.picture.video.getValidationReports(), std::vector<std::string>());
}

TEST(Cinematic, SubtitlesShowInTheLabelAndHidingFreezesPictureAndSound)
{
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
    CinematicPicture fixture;
    ferun::audio::Audio audio;
    audio.getMixer().initialize();
    ASSERT_TRUE(audio.getMixer().isOpen());
    audio.getStreamedSoundManager().addDirectory(GUI_DATA_DIRECTORY "/Audio/Sounds/Streamed");
    audio.getStreamedSoundManager().loadAll(1);
    fixture.picture.gui->setAudio(&audio);
    ferun::test::makeClip(fixture.directory / "Talk.mkv", "32x32", "16", 2);
    const std::filesystem::path subtitles = ferun::test::makeSubtitles(fixture.directory / "Talk.srt");
    fixture.addClips();

    {
        Cinematic cinematic(*fixture.picture.gui);
        ASSERT_NE(cinematic.getLabel(), nullptr);
        cinematic.setPreferredSize(Vector(320, 200, 0, 1));
        fixture.picture.gui->addChild(cinematic);
        // Without a clip there is nothing to ask.
        EXPECT_THROW(static_cast<void>(cinematic.getFrameRate()), ferun::core::Exception);
        EXPECT_THROW(cinematic.setSubtitleFile(subtitles), ferun::core::Exception);
        cinematic.setVideo("Talk");
        cinematic.setSubtitleFile(subtitles);
        cinematic.setSound("Ambient/Rain");
        fixture.waitForFrames(cinematic);
        cinematic.play();
        fixture.picture.gui->rearrange();
        // Steps of 1/16 s: the cue shows at 0.5 s and goes at 1.25 s.
        std::vector<std::pair<double, bool>> changes;
        bool shown = false;
        for (int step = 0; step < 24; ++step) {
            fixture.step(cinematic, 0.0625);
            if (cinematic.getLabel()->isVisible() != shown) {
                shown = cinematic.getLabel()->isVisible();
                changes.emplace_back(cinematic.getClip()->getTime(), shown);
                if (shown) {
                    EXPECT_EQ(cinematic.getLabel()->getCaption(), "Hello, world<br/>Second line");
                }
            }
            if (step == 0) {
                EXPECT_TRUE(cinematic.getSoundSource()->isPlaying());
            }
        }
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0], std::make_pair(0.5, true));
        EXPECT_EQ(changes[1], std::make_pair(1.25, false));

        // Hidden: the clock stands and the sound stops; shown again, both go on.
        cinematic.setVisible(false, false, false);
        const double time = cinematic.getClip()->getTime();
        fixture.step(cinematic, 0.25);
        EXPECT_EQ(cinematic.getClip()->getTime(), time);
        EXPECT_FALSE(cinematic.getSoundSource()->isPlaying());
        cinematic.setVisible(true, false, false);
        fixture.step(cinematic, 0.25);
        EXPECT_EQ(cinematic.getClip()->getTime(), time + 0.25);
        EXPECT_TRUE(cinematic.getSoundSource()->isPlaying());

        // An empty name closes the clip and leaves the component without one.
        cinematic.setVideo("");
        EXPECT_EQ(cinematic.getClip(), nullptr);
        EXPECT_FALSE(cinematic.isPlaying());
        EXPECT_THROW(static_cast<void>(cinematic.getQueuedFramesCount()), ferun::core::Exception);
        fixture.picture.gui->removeChild(cinematic);
    }
    fixture.cinematics.getPool().wait();
}

// The factory makes it from a blueprint element, and its keys reach the clip.
TEST(Cinematic, ReadsItsVideoAndRepeatFromItsBlueprint)
{
    CinematicPicture fixture;
    ferun::test::makeClip(fixture.directory / "Loop.mkv", "32x32", "10", 0.5);
    fixture.addClips();
    Cinematic cinematic(*fixture.picture.gui);
    cinematic.deserializeNode({"repeat", boost::property_tree::ptree("1")});
    cinematic.deserializeNode({"video", boost::property_tree::ptree("Loop")});
    ASSERT_NE(cinematic.getClip(), nullptr);
    EXPECT_TRUE(cinematic.isRepeat());
    fixture.picture.gui->addChild(cinematic);
    fixture.waitForFrames(cinematic);
    cinematic.play();
    // Past its end it starts again and keeps showing frames.
    std::uint32_t uploads = 0;
    for (int step = 0; step < 30; ++step) {
        fixture.step(cinematic, 0.05);
        uploads += cinematic.getClip()->isFrameChanged() && cinematic.getClip()->getCurrentFrame() != nullptr ? 1 : 0;
    }
    EXPECT_TRUE(cinematic.isPlaying());
    EXPECT_GE(uploads, 12u);

    // Minimised, the clip keeps its clock but nothing is uploaded.
    ferun::video::Display& display = fixture.picture.video.getVideo().getDisplay();
    display.getListeners().send(ferun::video::DisplayMinimizedMessage(display));
    const std::uint32_t buffer = cinematic.getImage().getBufferIndex();
    const double time = cinematic.getClip()->getTime();
    bool changed = false;
    for (int step = 0; step < 4; ++step) {
        fixture.step(cinematic, 0.05);
        changed = changed || cinematic.getClip()->isFrameChanged();
    }
    EXPECT_TRUE(changed);
    EXPECT_NE(cinematic.getClip()->getTime(), time);
    EXPECT_EQ(cinematic.getImage().getBufferIndex(), buffer);
    display.getListeners().send(ferun::video::DisplayUnminimizedMessage(display));
    EXPECT_THROW(cinematic.deserializeNode({"repeat", boost::property_tree::ptree("yes")}), ferun::core::Exception);
    fixture.picture.gui->removeChild(cinematic);
}
