#include "AudioTestSupport.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ferun::audio {
namespace {

// A mixer on the null device with one looping tone of a known length.
class SourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useOutput(test::Output::Null);
        audio = std::make_unique<Audio>();
        audio->getMixer().initialize();
        ASSERT_TRUE(audio->getMixer().isOpen());
        test::writeFile(directory / "Tone.wav", test::makeWAV(1, 22050, 2205));
        tone = std::make_unique<CachedSound>("Tone", directory / "Tone.wav");
        tone->load();
        tone->build();
        audio->getMixer().setVolume(0.5f, "Effect");
    }

    void TearDown() override
    {
        tone.reset();
        audio.reset();
    }

    float getALGain(const Source& source) const
    {
        ALfloat gain = -1.0f;
        alGetSourcef(static_cast<ALuint>(source.getID()), AL_GAIN, &gain);
        return gain;
    }

    std::size_t countRegistered()
    {
        std::size_t count = 0;
        for (Source* source : audio->getMixer().getCachedSources()) {
            count += source != nullptr ? 1 : 0;
        }
        return count;
    }

    test::TempDirectory directory;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<CachedSound> tone;
};

// The gain sent to OpenAL at each step of the clock: the fades are linear and multiply.
TEST_F(SourceTest, FadesRampTheGainOnTheSourcesClock)
{
    Mixer& mixer = audio->getMixer();
    std::unique_ptr<CachedSource> source = audio->getSourceFactory().createCachedSource("Effect", tone.get());
    source->setLooping(true);
    source->setGain(0.8f);
    const float full = 0.5f * 0.8f;
    EXPECT_FLOAT_EQ(source->getEffectiveGain(), full);

    source->play(0.5);
    mixer.update(0.25);
    ASSERT_NE(source->getID(), -1);
    EXPECT_FLOAT_EQ(getALGain(*source), 0.0f) << "the clock does not run on the attaching update";
    EXPECT_TRUE(source->isStarting());
    mixer.update(0.25);
    EXPECT_FLOAT_EQ(getALGain(*source), full * 0.5f);
    mixer.update(0.25);
    EXPECT_FLOAT_EQ(getALGain(*source), full);
    EXPECT_FALSE(source->isStarting());

    source->stop(0.0);
    mixer.update(0.25);
    EXPECT_FLOAT_EQ(getALGain(*source), full) << "a fade of 0 changes nothing";
    EXPECT_FALSE(source->isStopping());

    source->stop(1.0);
    EXPECT_TRUE(source->isStopping());
    mixer.update(0.5);
    EXPECT_FLOAT_EQ(getALGain(*source), full * 0.5f);
    mixer.update(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->getID(), -1);
    EXPECT_EQ(countRegistered(), 0u);
    EXPECT_DOUBLE_EQ(source->getClock(), 0.0);

    // Playing twice restarts; playing again after a stop works.
    source->play();
    mixer.update(0.1);
    mixer.update(0.1);
    source->play();
    EXPECT_DOUBLE_EQ(source->getClock(), 0.0);
    EXPECT_EQ(source->getID(), -1);
    mixer.update(0.1);
    EXPECT_NE(source->getID(), -1);
    EXPECT_EQ(countRegistered(), 1u);
}

// Every way a one-shot source ends destroys it and leaves the mixer; the leak checker sees
// any that stays behind.
TEST_F(SourceTest, OneShotSourcesDestroyThemselves)
{
    Mixer& mixer = audio->getMixer();
    SourceFactory& factory = audio->getSourceFactory();

    mixer.setVolume(0.0f, "Voice");
    factory.createOneShotSource("Voice", tone.get())->play();
    EXPECT_EQ(countRegistered(), 0u) << "silent: stopped at once";
    factory.createOneShotSource("", nullptr)->play();
    EXPECT_EQ(countRegistered(), 0u) << "nothing to play";

    CachedSource* faded = factory.createOneShotSource("Effect", tone.get());
    faded->setLooping(true);
    faded->play();
    mixer.update(0.0);
    faded->stop(0.2);
    mixer.update(0.1);
    EXPECT_EQ(countRegistered(), 1u);
    mixer.update(0.1);
    EXPECT_EQ(countRegistered(), 0u) << "faded out";

    // The tone lasts 0.1 s; the null device plays it in real time.
    factory.createOneShotSource("Effect", tone.get())->play();
    mixer.update(0.0);
    EXPECT_EQ(mixer.getActiveSourceCount(), 1u);
    for (int step = 0; step < 200 && countRegistered() != 0; ++step) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.update(0.01);
    }
    EXPECT_EQ(countRegistered(), 0u) << "ended with its sound";

    // One left playing when the audio system goes is destroyed with it.
    CachedSource* playing = factory.createOneShotSource("Effect", tone.get());
    playing->setLooping(true);
    playing->play();
    mixer.update(0.0);
}

TEST_F(SourceTest, QueuedSoundsPlayBackToBack)
{
    Mixer& mixer = audio->getMixer();
    std::unique_ptr<CachedSource> source = audio->getSourceFactory().createCachedSource("", tone.get());
    source->queueSound(*tone);
    source->queueSound(*tone);
    EXPECT_DOUBLE_EQ(source->getDuration(), 0.1) << "the first sound's length";
    source->play();
    mixer.update(0.0);
    ALint queued = 0;
    alGetSourcei(static_cast<ALuint>(source->getID()), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 3);
    ALint state = 0;
    alGetSourcei(static_cast<ALuint>(source->getID()), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);
    source->stop();
    EXPECT_EQ(countRegistered(), 0u);
}

} // namespace
} // namespace ferun::audio
