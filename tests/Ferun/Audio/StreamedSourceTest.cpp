#include "AudioTestSupport.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSound.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Support/LogCapture.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace ferun::audio {
namespace {

const std::filesystem::path streamedDirectory =
    std::filesystem::path(AUDIO_DATA_DIRECTORY) / "Audio/Sounds/Streamed";

class StreamedSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useOutput(test::Output::Null);
        audio = std::make_unique<Audio>();
        audio->getMixer().initialize();
        ASSERT_TRUE(audio->getMixer().isOpen());
    }

    void TearDown() override
    {
        sounds.clear();
        audio.reset();
    }

    StreamedSound& makeSound(const std::filesystem::path& path)
    {
        sounds.push_back(std::make_unique<StreamedSound>(path.stem().string(), path));
        return *sounds.back();
    }

    std::unique_ptr<StreamedSource> open(const std::filesystem::path& path)
    {
        return audio->getSourceFactory().createStreamedSource("", &makeSound(path));
    }

    bool isRegistered(const Source& source)
    {
        for (Source* entry : audio->getMixer().getStreamedSources()) {
            if (entry == &source) {
                return true;
            }
        }
        return false;
    }

    test::TempDirectory directory;
    std::unique_ptr<Audio> audio;
    std::vector<std::unique_ptr<StreamedSound>> sounds;
};

TEST_F(StreamedSourceTest, BufferRingFollowsTheSampleRate)
{
    const struct {
        std::uint32_t channels;
        std::uint32_t rate;
        std::size_t buffers;
        std::uint32_t bufferSize;
    } cases[] = {
        {1, 22050, 2, 32768}, {2, 44100, 4, 65536}, {2, 48000, 4, 65536}, {1, 96000, 8, 32768}, {1, 192000, 8, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const auto path = directory / ("Tone" + std::to_string(c.rate) + ".ogg");
        test::makeOgg(path, c.channels, c.rate, 0.2);
        std::unique_ptr<StreamedSource> source = open(path);
        ASSERT_TRUE(source->isOpen());
        EXPECT_EQ(source->getBuffers().size(), c.buffers);
        EXPECT_EQ(source->getBufferSize(), c.bufferSize);
        EXPECT_EQ(source->getFormat(), c.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
        EXPECT_NEAR(source->getDuration(), 0.2, 0.01);
    }
}

// A file shorter than the ring: one partial buffer, then the end of the stream.
TEST_F(StreamedSourceTest, StreamsToTheEndAndSeeksByTime)
{
    const auto path = directory / "Short.ogg";
    test::makeOgg(path, 1, 22050, 1.0);
    std::unique_ptr<StreamedSource> source = open(path);
    ASSERT_TRUE(source->isOpen());
    EXPECT_DOUBLE_EQ(source->getOffset(), 0.0) << "no OpenAL source";
    const std::uint32_t buffer = source->getBuffers().front();
    ASSERT_TRUE(source->stream(buffer));
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    EXPECT_EQ(size, 32768);
    ASSERT_TRUE(source->stream(buffer));
    alGetBufferi(buffer, AL_SIZE, &size);
    EXPECT_EQ(size, 22050 * 2 - 32768) << "the last part is handed over with its length";
    EXPECT_FALSE(source->stream(buffer));
    source->seek(0.75);
    ASSERT_TRUE(source->stream(buffer));
    alGetBufferi(buffer, AL_SIZE, &size);
    EXPECT_NEAR(size, 11025, 64) << "the last quarter second";

    // Without a sound the source plays nothing and holds no pooled OpenAL source.
    source->setSound(nullptr);
    EXPECT_EQ(source->getSound(), nullptr);
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(isRegistered(*source));
}

TEST_F(StreamedSourceTest, BadFilesWarnAndStaySilent)
{
    const std::string rain = test::readFile(streamedDirectory / "Ambient/Rain.ogg");
    const auto surround = directory / "Surround.ogg";
    test::makeOgg(surround, 3, 22050, 0.1);
    const struct {
        const char* name;
        std::filesystem::path path;
        std::string bytes;
        const char* warning;
    } cases[] = {
        {"empty", directory / "Empty.ogg", "-", "ov_open_callbacks failed for"},
        {"cut in the headers", directory / "Cut.ogg", rain.substr(0, 300), "ov_open_callbacks failed for"},
        {"a WAV file", directory / "Wave.ogg", test::makeWAV(1, 22050, 100), "ov_open_callbacks failed for"},
        {"three channels", surround, "", "only mono and stereo sounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes == "-") {
            test::writeFile(c.path, "");
        } else if (!c.bytes.empty()) {
            test::writeFile(c.path, c.bytes);
        }
        test::LogCapture log;
        std::unique_ptr<StreamedSource> source = open(c.path);
        EXPECT_TRUE(log.contains(c.warning)) << log.getText();
        EXPECT_FALSE(source->isOpen());
        EXPECT_FALSE(source->stream(1));
        source->play();
        EXPECT_FALSE(source->isPlaying());
        EXPECT_FALSE(isRegistered(*source));
    }
}

// A file cut in its audio plays what it holds and ends; decoding never spins.
TEST_F(StreamedSourceTest, ATruncatedStreamEnds)
{
    const std::string rain = test::readFile(streamedDirectory / "Ambient/Rain.ogg");
    const auto path = directory / "Truncated.ogg";
    test::writeFile(path, rain.substr(0, rain.size() / 2));
    std::unique_ptr<StreamedSource> source = open(path);
    ASSERT_TRUE(source->isOpen());
    const std::uint32_t buffer = source->getBuffers().front();
    int filled = 0;
    while (source->stream(buffer) && filled < 100) {
        ++filled;
    }
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 100);

    // Bytes damaged in the middle of the audio: reads fail and the stream still ends.
    std::string damaged = rain;
    for (std::size_t index = damaged.size() / 3; index < damaged.size() * 2 / 3; ++index) {
        damaged[index] = static_cast<char>(index * 7);
    }
    test::writeFile(directory / "Damaged.ogg", damaged);
    std::unique_ptr<StreamedSource> other = open(directory / "Damaged.ogg");
    ASSERT_TRUE(other->isOpen());
    filled = 0;
    while (other->stream(other->getBuffers().front()) && filled < 100) {
        ++filled;
    }
    EXPECT_LT(filled, 100);
}

// Music plays through the mixer: the first buffers are queued when it gets a pooled source,
// the streaming thread refills them, and a looping stream restarts from the beginning.
TEST_F(StreamedSourceTest, PlaysLoopsAndRestartsThroughTheMixer)
{
    Mixer& mixer = audio->getMixer();
    const auto path = directory / "Loop.ogg";
    test::makeOgg(path, 1, 22050, 0.3);
    std::unique_ptr<StreamedSource> source = open(path);
    source->setLooping(true);
    source->play();
    mixer.update(0.0);
    ASSERT_NE(source->getID(), -1);
    ALint queued = 0;
    alGetSourcei(static_cast<ALuint>(source->getID()), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 1) << "0.3 s fills one of the two buffers";
    EXPECT_FALSE(source->isStartPending());

    // Runs past the end several times; it keeps playing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
    int restarts = 0;
    double lastOffset = 0.0;
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mixer.update(0.02);
        ASSERT_TRUE(source->isPlaying());
        const double offset = source->getOffset();
        // The file is shorter than one buffer: the offset counts what that buffer holds.
        ASSERT_GE(offset, -0.01);
        ASSERT_LE(offset, source->getDuration() + 0.01);
        if (offset + 0.05 < lastOffset) {
            ++restarts;
        }
        lastOffset = offset;
    }
    EXPECT_GE(restarts, 2);

    // A stream longer than its ring is refilled by the streaming thread.
    std::unique_ptr<StreamedSource> music = open(streamedDirectory / "Music/Theme.ogg");
    music->play();
    mixer.update(0.0);
    ASSERT_NE(music->getID(), -1);
    for (int step = 0; step < 60 && music->getOffset() < 1.6; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        mixer.update(0.05);
    }
    EXPECT_GE(music->getOffset(), 1.6) << "beyond the 1.49 s of its four first buffers";
    EXPECT_TRUE(music->isPlaying());
    mixer.quit();
    EXPECT_EQ(music->getID(), -1);
    EXPECT_EQ(source->getID(), -1);
}

// The wave backend records the mix as a sound card would play it: a fade-out reaches silence.
TEST(StreamedSourceRecordingTest, FadeOutIsHeardInTheMix)
{
    test::TempDirectory directory;
    const auto recording = directory / "Mix.wav";
    test::useWaveRecording(directory / "alsoft.conf", recording);
    {
        Audio audio;
        Mixer& mixer = audio.getMixer();
        mixer.initialize();
        ASSERT_TRUE(mixer.isOpen());
        StreamedSound sound("Theme", streamedDirectory / "Music/Theme.ogg");
        std::unique_ptr<StreamedSource> source = audio.getSourceFactory().createStreamedSource("", &sound);
        source->play();
        const auto step = [&mixer](int count) {
            for (int index = 0; index < count; ++index) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                mixer.update(0.02);
            }
        };
        step(40);
        source->stop(0.4);
        step(20);
        EXPECT_FALSE(source->isPlaying());
        step(25);
    }
    const test::Recording mix(recording);
    const double seconds = mix.getSeconds();
    ASSERT_GT(seconds, 1.0);
    // A loaded machine may start the music late; it is heard somewhere before the fade ends.
    const double loudest = mix.loudest(0.0, seconds);
    EXPECT_GT(loudest, 0.02) << "the music is heard";
    EXPECT_LT(mix.rms(seconds - 0.15), 0.0001) << "silence after the fade";
}

} // namespace
} // namespace ferun::audio
