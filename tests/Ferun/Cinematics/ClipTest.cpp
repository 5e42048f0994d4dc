#include "Ferun/Cinematics/Cinematics.h"
#include "Ferun/Cinematics/Clip.h"
#include "Ferun/Cinematics/ClipManager.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"
#include "Support/TestClips.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ferun::cinematics {
namespace {

using namespace std::chrono_literals;

// The game runs with the UTF-8 locale the core installs; file extensions are lowered through it.
const bool utf8Locale = (core::Core::setUTF8Locale(), true);

// Clips decode on the cinematics worker: a test waits for what the worker is to have done.
bool waitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

class ClipTest : public ::testing::Test {
protected:
    Clip& add(const std::filesystem::path& file)
    {
        clips.push_back(std::make_unique<Clip>(file.stem().string(), file, *pool));
        return *clips.back();
    }

    // Decoding runs ahead to the queue's target, plus what one packet yields: at the end of a short
    // clip the decoder's threads hand over every frame they hold at once, so a full queue is one at
    // or past its target (how far past depends on the machine's processors).
    static bool isFilled(Clip& clip) { return clip.getQueuedFramesCount() >= clip.getFramesAhead(); }

    // Opens a clip and waits until the worker has decoded as far ahead as it goes.
    Clip& openFilled(const std::filesystem::path& file)
    {
        Clip& clip = add(file);
        clip.open();
        EXPECT_TRUE(waitFor(
            [&] { return clip.getFramesAhead() > 0 && isFilled(clip); }));
        pool->wait();
        return clip;
    }

    void TearDown() override
    {
        // As the cinematics object does: the worker goes before the clips.
        for (const auto& clip : clips) {
            clip->abandonTasks();
        }
        pool.reset();
        clips.clear();
    }

    test::TempDirectory directory;
    std::unique_ptr<core::ThreadPool> pool = std::make_unique<core::ThreadPool>(1);
    std::vector<std::unique_ptr<Clip>> clips;
};

TEST_F(ClipTest, DecodesAheadByAThirdOfASecondAtIntegerAndFractionalRates)
{
    struct Case {
        const char* rate;
        double seconds;
        std::int32_t frameRate;
        std::int32_t framesAhead;
    };
    // The slow clip is long enough that its frames are not all drained from the decoder at once.
    for (const Case& entry : {Case{"30", 1.5, 30, 10}, Case{"24", 1.5, 24, 8}, Case{"24000/1001", 1.5, 23, 7},
                              Case{"2", 15, 2, 1}}) {
        SCOPED_TRACE(entry.rate);
        Clip& clip = openFilled(test::makeClip(directory / ("Rate" + std::to_string(clips.size()) + ".mkv"), "64x48",
                                               entry.rate, entry.seconds));
        EXPECT_EQ(clip.getFrameRate(), entry.frameRate);
        EXPECT_EQ(clip.getFramesAhead(), entry.framesAhead);
        EXPECT_EQ(clip.getQueuedFramesCount(), entry.framesAhead);
        EXPECT_EQ(clip.getSize(), core::Vector(64, 48, 0, 1));
        EXPECT_NEAR(clip.getDuration(), entry.seconds, 0.05);
        EXPECT_FALSE(clip.isFailed());
    }
}

TEST_F(ClipTest, ShowsFramesWhenDueAndSkipsThoseHalfASecondLate)
{
    const std::filesystem::path file = test::makeClip(directory / "Thirty.mkv", "64x48", "30", 2);
    Clip& onTime = openFilled(file);
    // Paused: the clock stands and nothing shows.
    onTime.update(0.25);
    EXPECT_EQ(onTime.getCurrentFrame(), nullptr);
    EXPECT_EQ(onTime.getTime(), 0);
    onTime.play();
    onTime.update(0);
    ASSERT_NE(onTime.getCurrentFrame(), nullptr);
    EXPECT_TRUE(onTime.isFrameChanged());
    EXPECT_EQ(onTime.getCurrentFrame()->getTime(), 0);
    // The next frame is not due yet.
    onTime.update(0.01);
    EXPECT_FALSE(onTime.isFrameChanged());
    // Almost 0.4 s late is still shown.
    onTime.update(0.4);
    EXPECT_TRUE(onTime.isFrameChanged());
    EXPECT_NEAR(onTime.getCurrentFrame()->getTime(), 1.0 / 30, 0.002);
    EXPECT_EQ(onTime.getDroppedFramesCount(), 0u);
    const Clip::Frame& frame = *onTime.getCurrentFrame();
    ASSERT_TRUE(frame.hasImage());
    EXPECT_EQ(frame.getWidth(), 64);
    EXPECT_EQ(frame.getBufferSize(), 64 * 48 * 3);
    EXPECT_GE(frame.getLineSize(0), 64);

    // 0.55 s: the frames at 0 and 1/30 s are more than half a second behind, the one at 2/30
    // s is not.
    Clip& late = openFilled(file);
    late.play();
    late.update(0.55);
    ASSERT_NE(late.getCurrentFrame(), nullptr);
    EXPECT_NEAR(late.getCurrentFrame()->getTime(), 2.0 / 30, 0.002);
    EXPECT_EQ(late.getDroppedFramesCount(), 2u);
    // Each frame shown or skipped decodes one more: the queue fills up again.
    EXPECT_TRUE(waitFor([&] { return isFilled(late); }));
}

TEST_F(ClipTest, RewindsAtTheEndOrLoops)
{
    const std::filesystem::path file = test::makeClip(directory / "Short.mkv", "32x32", "10", 1);
    for (const bool looping : {false, true}) {
        SCOPED_TRACE(looping);
        Clip& clip = openFilled(file);
        clip.setLooping(looping);
        clip.play();
        std::vector<double> shown;
        double played = 0;
        // Small steps, waiting for the worker so that no frame comes late.
        for (int step = 0; step < 300 && played < 2.5; ++step) {
            pool->wait();
            clip.update(0.05);
            played += 0.05;
            if (clip.isFrameChanged() && clip.getCurrentFrame() != nullptr) {
                shown.push_back(clip.getCurrentFrame()->getTime());
            }
            if (!looping && !clip.isPlaying()) {
                break;
            }
        }
        EXPECT_EQ(clip.getDroppedFramesCount(), 0u);
        if (looping) {
            EXPECT_TRUE(clip.isPlaying());
            ASSERT_GE(shown.size(), 20u);
            // Ten frames, then the first one again.
            EXPECT_NEAR(shown[9], 0.9, 0.002);
            EXPECT_EQ(shown[10], 0);
        } else {
            EXPECT_FALSE(clip.isPlaying());
            EXPECT_EQ(clip.getTime(), 0);
            EXPECT_EQ(shown.size(), 10u);
            // Ready to play again from the start.
            pool->wait();
            EXPECT_TRUE(waitFor([&] { return isFilled(clip); }));
            clip.play();
            clip.update(0.01);
            ASSERT_NE(clip.getCurrentFrame(), nullptr);
            EXPECT_EQ(clip.getCurrentFrame()->getTime(), 0);
        }
    }
}

TEST_F(ClipTest, SeeksAndSeeksBeyondTheEndToTheStart)
{
    Clip& clip = openFilled(test::makeClip(directory / "Seek.mkv", "32x32", "10", 2));
    // The pool's one worker is held until the seek has been looked at: otherwise it may decode
    // the frames after the new place before this thread reads the queue.
    std::promise<void> release;
    pool->enqueue([held = release.get_future().share()] { held.wait(); });
    clip.play();
    clip.seek(1.0);
    EXPECT_TRUE(clip.isFrameChanged());
    EXPECT_EQ(clip.getQueuedFramesCount(), 0);
    release.set_value();
    EXPECT_TRUE(waitFor([&] { return isFilled(clip); }));
    clip.update(1.0);
    ASSERT_NE(clip.getCurrentFrame(), nullptr);
    EXPECT_NEAR(clip.getCurrentFrame()->getTime(), 1.0, 0.002);

    clip.seek(60);
    EXPECT_TRUE(waitFor([&] { return isFilled(clip); }));
    pool->wait();
    clip.stop();
    pool->wait();
    EXPECT_TRUE(waitFor([&] { return isFilled(clip); }));
    clip.play();
    clip.update(0);
    ASSERT_NE(clip.getCurrentFrame(), nullptr);
    EXPECT_EQ(clip.getCurrentFrame()->getTime(), 0);
}

// A clip shown again is closed and opened anew (an intro skipped and shown once more); when the
// worker is behind, the first open ends after the second was asked for. The clock waits for the
// last open: it neither runs out on the file about to be closed nor on the closed one.
TEST_F(ClipTest, AClipOpenedAgainBeforeItsFirstOpenRanWaitsForTheLastOne)
{
    Clip& clip = add(test::makeClip(directory / "Again.mkv", "32x32", "10", 1));
    std::promise<void> releaseFirst;
    std::promise<void> releaseLast;
    std::promise<void> reachedLast;
    pool->enqueue([held = releaseFirst.get_future().share()] { held.wait(); });
    clip.open();
    clip.close();
    pool->enqueue([&reachedLast, held = releaseLast.get_future().share()] {
        reachedLast.set_value();
        held.wait();
    });
    clip.open();
    clip.play();
    // The first open and the close have run; the last open has not.
    releaseFirst.set_value();
    reachedLast.get_future().wait();
    for (int step = 0; step < 3; ++step) {
        clip.update(0.5);
        EXPECT_TRUE(clip.isPlaying()) << step;
        EXPECT_EQ(clip.getTime(), 0) << step;
    }
    releaseLast.set_value();
    EXPECT_TRUE(waitFor([&] { return clip.getFramesAhead() > 0 && isFilled(clip); }));
    clip.update(0.01);
    EXPECT_TRUE(clip.isPlaying());
    ASSERT_NE(clip.getCurrentFrame(), nullptr);
    EXPECT_EQ(clip.getCurrentFrame()->getTime(), 0);
}

// Clip files come from data folders and mods: a bad one fails that clip alone, with the
// reason in the log, and the worker goes on with the next task.
TEST_F(ClipTest, ABadFileFailsItsClipAndTheWorkerGoesOn)
{
    test::writeFile(directory / "Garbage.mkv", std::string(4096, '\x1a') + "not a clip");
    test::writeFile(directory / "Empty.mkv", "");
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {test::makeClip(directory / "Yuv.mkv", "32x32", "10", 0.5, "yuv420p"),
         "Unsupported pixel format 0. Planar GBRP (AV_PIX_FMT_GBRP) required."},
        {directory / "Garbage.mkv", "Could not"},
        {directory / "Empty.mkv", "Could not"},
        {test::makeClip(directory / "Missing.mkv", "32x32", "10", 0.5),
         "Could not open file: No such file or directory"},
        // One frame in this container leaves the average rate at 0/0: refused before any division.
        {test::makeClip(directory / "OneFrame.nut", "32x32", "10", 0.1), "Invalid frame rate."},
    };
    const std::filesystem::path good = test::makeClip(directory / "Good.mkv", "32x32", "10", 0.5);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.file.string());
        test::LogCapture log;
        Clip& bad = add(entry.file);
        // Gone between the scan of the folder and the open.
        if (entry.file.stem() == "Missing") {
            std::filesystem::remove(entry.file);
        }
        bad.open();
        bad.play();
        pool->wait();
        EXPECT_TRUE(bad.isFailed());
        EXPECT_EQ(bad.getSize(), core::Vector(0, 0, 0, 1));
        // Played or not when it failed, it has nothing to show and stops.
        bad.update(0.1);
        EXPECT_FALSE(bad.isPlaying());
        EXPECT_EQ(bad.getCurrentFrame(), nullptr);
        const std::vector<std::string> warnings = test::getWarnings(log);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("Clip \"" + entry.file.stem().string() + "\" failed: "), std::string::npos);
        EXPECT_NE(warnings[0].find(entry.reason), std::string::npos) << warnings[0];

        Clip& next = openFilled(good);
        EXPECT_FALSE(next.isFailed());
        EXPECT_EQ(next.getSize(), core::Vector(32, 32, 0, 1));
    }
}

// This machine's FFmpeg hands out a SubRip cue's rectangle in its own ASS form: no marker, no
// timings, no line end; older versions wrote the whole event line. The reader takes both.
TEST(ClipSubtitle, TheDecoderGivesItsOwnEventFormAndTheReaderTakesBoth)
{
    test::TempDirectory directory;
    const std::filesystem::path file = test::makeSubtitles(directory / "Cue.srt");
    AVFormatContext* input = nullptr;
    ASSERT_EQ(avformat_open_input(&input, file.c_str(), nullptr, nullptr), 0);
    ASSERT_GE(avformat_find_stream_info(input, nullptr), 0);
    const AVCodec* decoder = avcodec_find_decoder(input->streams[0]->codecpar->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, input->streams[0]->codecpar);
    ASSERT_EQ(avcodec_open2(context, decoder, nullptr), 0);
    AVPacket* packet = av_packet_alloc();
    ASSERT_GE(av_read_frame(input, packet), 0);
    AVSubtitle subtitle = {};
    int got = 0;
    avcodec_decode_subtitle2(context, &subtitle, &got, packet);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(subtitle.num_rects, 1u);
    EXPECT_EQ(subtitle.rects[0]->type, SUBTITLE_ASS);
    EXPECT_EQ(std::string(subtitle.rects[0]->ass), "0,0,Default,,0,0,0,,Hello, world\\NSecond line");
    avsubtitle_free(&subtitle);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    avformat_close_input(&input);

    const std::vector<std::pair<std::string, std::string>> lines = {
        {"0,0,Default,,0,0,0,,Hello, world\\NSecond line", "Hello, world<br/>Second line"},
        {"Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,Hello, world\\N Second line\r\n",
         "Hello, world<br/> Second line"},
        {"Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,,\r\n", ""},
        {"3,0,Default,,0,0,0,,A\\N\\NB\\", "A<br/><br/>B\\"},
        {"0,0,Default,,0,0,0", ""},
        {"Dialogue: 0,0:00:01.00,0:00:02.50,Default,,0,0,0,Hello", ""},
        {"", ""},
    };
    for (const auto& [line, text] : lines) {
        EXPECT_EQ(Clip::Subtitle::readEventText(line), text) << line;
    }

    // Rectangles join without a separator; display times count in milliseconds from the base.
    core::ThreadPool pool(1);
    Clip clip("Cue", {}, pool);
    std::string first = "0,0,Default,,0,0,0,,A";
    std::string second = "1,0,Default,,0,0,0,,B";
    AVSubtitleRect rectangles[2] = {};
    rectangles[0].type = SUBTITLE_ASS;
    rectangles[0].ass = first.data();
    rectangles[1].type = SUBTITLE_ASS;
    rectangles[1].ass = second.data();
    AVSubtitleRect* list[2] = {&rectangles[0], &rectangles[1]};
    AVSubtitle two = {};
    two.num_rects = 2;
    two.rects = list;
    two.start_display_time = 250;
    two.end_display_time = 1500;
    const Clip::Subtitle joined(clip, two, 2.0);
    EXPECT_EQ(joined.getText(), "AB");
    EXPECT_EQ(joined.getStart(), 2.25);
    EXPECT_EQ(joined.getEnd(), 3.5);
    rectangles[1].type = SUBTITLE_BITMAP;
    EXPECT_THROW(Clip::Subtitle(clip, two, 0), core::Exception);
}

TEST_F(ClipTest, SubtitlesShowWhileFramesPlayAndAnEmptyPathClosesThem)
{
    Clip& clip = openFilled(test::makeClip(directory / "Talk.mkv", "32x32", "20", 2));
    test::LogCapture log;
    clip.setSubtitleFile(test::makeSubtitles(directory / "Talk.srt"));
    pool->wait();
    EXPECT_TRUE(log.contains("Talk.srt\" decoder: subrip"));
    clip.play();
    std::vector<std::pair<double, std::string>> changes;
    // Steps of 1/16 s reach the cue's start and end exactly.
    for (int step = 0; step < 30; ++step) {
        pool->wait();
        clip.update(0.0625);
        if (clip.isSubtitleChanged()) {
            const Clip::Subtitle* subtitle = clip.getCurrentSubtitle();
            changes.emplace_back(clip.getTime(), subtitle != nullptr ? subtitle->getText() : "-");
        }
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, 0.5);
    EXPECT_EQ(changes[0].second, "Hello, world<br/>Second line");
    EXPECT_EQ(changes[1].first, 1.25);
    EXPECT_EQ(changes[1].second, "-");

    // Back to the start: the cue shows again.
    clip.seek(0);
    pool->wait();
    clip.setSubtitleFile({});
    pool->wait();
    for (int step = 0; step < 30; ++step) {
        pool->wait();
        clip.update(0.05);
        EXPECT_EQ(clip.getCurrentSubtitle(), nullptr);
    }
    EXPECT_FALSE(clip.isFailed());
}

TEST(Cinematics, LoadsTheClipsOfItsFolderAndClosesThemAfterItsWorker)
{
    test::TempDirectory directory;
    std::filesystem::create_directories(directory / "Clips" / "Intro");
    test::makeClip(directory / "Clips" / "Intro" / "Logo.mkv", "32x32", "10", 0.5);
    test::writeFile(directory / "Clips" / "Notes.txt", "not a clip");
    auto cinematics = std::make_unique<Cinematics>();
    cinematics->getClipManager().addDirectory(directory / "Clips");
    cinematics->getClipManager().loadUnloaded(1);
    ASSERT_EQ(cinematics->getClipManager().find("Notes"), nullptr);
    Clip* clip = cinematics->getClipManager().find("Intro/Logo");
    ASSERT_NE(clip, nullptr);
    clip->open();
    clip->play();
    // Destroyed with tasks queued and a clip open: the worker finishes, then the clips close.
    cinematics.reset();
}

} // namespace
} // namespace ferun::cinematics
