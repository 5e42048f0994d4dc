#include "AudioTestSupport.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/AudioListener.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/CachedSource.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/SourceFactory.h"
#include "Ferun/Audio/StreamedSoundManager.h"
#include "Ferun/Audio/StreamedSource.h"
#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace ferun::audio {
namespace {

const std::filesystem::path dataDirectory = std::filesystem::path(AUDIO_DATA_DIRECTORY) / "Audio";

// The game's own audio data, registered and loaded as the game's loading stage does.
void loadGameData(Audio& audio)
{
    audio.getBlueprintManager().addDirectory(dataDirectory / "Blueprints");
    audio.getCachedSoundManager().addDirectory(dataDirectory / "Sounds/Cached");
    audio.getStreamedSoundManager().addDirectory(dataDirectory / "Sounds/Streamed");
    audio.getBlueprintManager().loadUnloaded(2);
    audio.getCachedSoundManager().setBlueprint(audio.getBlueprintManager().find("CachedSoundManager"));
    audio.getCachedSoundManager().loadUnloaded(2);
    audio.getStreamedSoundManager().setBlueprint(audio.getBlueprintManager().find("StreamedSoundManager"));
    audio.getStreamedSoundManager().loadUnloaded(2);
    audio.getMixer().setBlueprint(audio.getBlueprintManager().find("Mixer"));
}

std::size_t countRegistered(const std::vector<Source*>& sources)
{
    return static_cast<std::size_t>(std::count_if(sources.begin(), sources.end(), [](Source* s) { return s != nullptr; }));
}

TEST(MixerTest, OpensTheNullDeviceWithItsPoolsAndStreamingThread)
{
    test::useOutput(test::Output::Null);
    test::LogCapture log;
    Audio audio;
    Mixer& mixer = audio.getMixer();
    EXPECT_FLOAT_EQ(mixer.getVolume(""), 1.0f);
    mixer.setMaxCachedSources(128);
    mixer.setMaxCachedSources(1000000);
    EXPECT_EQ(mixer.getMaxCachedSources(), 4096u) << "a user's huge value is capped";
    mixer.setMaxCachedSources(128);
    mixer.initialize();
    ASSERT_TRUE(mixer.isOpen());
    EXPECT_TRUE(mixer.isStreaming());
    EXPECT_EQ(mixer.getCachedPoolSize(), 128u);
    EXPECT_EQ(mixer.getStreamedPoolSize(), 16u);
    EXPECT_TRUE(log.contains("Initialized 128 cached source IDs."));
    EXPECT_TRUE(log.contains("Initialized 16 streamed source IDs."));
    EXPECT_TRUE(log.contains("OpenAL device: "));
    EXPECT_TRUE(log.contains("Available output devices: "));
    EXPECT_LE(mixer.getMaxAuxiliarySends(), 4u);

    // Changes with the device open reset it in place.
    mixer.setHRTF(true);
    EXPECT_TRUE(log.contains("Resetting audio output device ..."));
    mixer.setMaxCachedSources(32);
    EXPECT_EQ(mixer.getCachedPoolSize(), 32u);

    mixer.quit();
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_FALSE(mixer.isStreaming());
    EXPECT_EQ(mixer.getCachedPoolSize(), 0u);
}

TEST(MixerTest, ABogusConfiguredDeviceFallsBackToTheDefault)
{
    test::useOutput(test::Output::Null);
    test::LogCapture log;
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.setOutputDevice("No Such Card");
    EXPECT_FALSE(mixer.isOpen()) << "without a device the name is only stored";
    mixer.initialize();
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_EQ(mixer.getOutputDevice(), "");
    EXPECT_TRUE(log.contains("Could not open audio device \"No Such Card\"."));
    EXPECT_TRUE(log.contains("Opening default device ..."));
}

TEST(MixerTest, WithoutAnyDeviceEverythingIsSilentAndNothingFails)
{
    test::useOutput(test::Output::None);
    test::LogCapture log;
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.initialize();
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_FALSE(mixer.isStreaming());
    const std::vector<std::string> lines = log.getLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Could not open any audio device."), std::string::npos) << lines.back();
    EXPECT_FALSE(log.contains("Initialized "));

    loadGameData(audio);
    audio.buildResources();
    EXPECT_FALSE(log.contains("Building audio resources ..."));
    CachedSound& press = audio.getCachedSoundManager().get("Interface/Press");
    EXPECT_TRUE(press.isLoaded());
    EXPECT_EQ(press.getBuffer(), -1);
    std::unique_ptr<CachedSource> source = audio.getSourceFactory().createCachedSource("Interface", &press);
    mixer.setVolume(1.0f, "Interface");
    source->play();
    mixer.update(0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->getID(), -1);
    EXPECT_EQ(mixer.getActiveSourceCount(), 0u);
    source->stop();
    mixer.setOutputDevice("Anything");
    EXPECT_FALSE(mixer.isOpen());
}

TEST(MixerTest, VolumesDistanceModelsAndTheMixerBlueprint)
{
    test::useOutput(test::Output::Null);
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.initialize();
    EXPECT_TRUE(test::endsWith(test::messageOf([&] { mixer.getVolume("Music"); }), "Unknown volume name \"Music\"."));
    mixer.setVolume(0.25f, "Music");
    EXPECT_FLOAT_EQ(mixer.getVolume("Music"), 0.25f);
    mixer.setDistanceModel("Linear");
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_LINEAR_DISTANCE);
    EXPECT_TRUE(test::endsWith(test::messageOf([&] { mixer.setDistanceModel("linear"); }),
                               "Invalid distance model string \"linear\"."));

    loadGameData(audio);
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
    EXPECT_FLOAT_EQ(mixer.getReferenceDistance(), 256.0f);
    EXPECT_FLOAT_EQ(mixer.getMaxDistance(), 2048.0f);
    EXPECT_FLOAT_EQ(mixer.getSoundGain(&audio.getCachedSoundManager().get("Interface/Press")), 0.8f);
    EXPECT_FLOAT_EQ(mixer.getSoundGain(&audio.getCachedSoundManager().get("Interface/Confirm")), 1.0f);

    test::TempDirectory directory;
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"<mixer><cachedSound name=\"Nowhere\" gain=\"0.1\"/></mixer>", nullptr},
        {"<mixer unknown=\"1\"/>", "Invalid node \"unknown\"."},
        {"<mixer><cachedSound gain=\"0.1\"/></mixer>", "No such node"},
        {"<mixer><streamedSound name=\"Ambient/Rain\"/></mixer>", "No such node"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto path = directory / "Mixer.xml";
        test::writeFile(path, c.text);
        core::Blueprint blueprint("Test", path);
        blueprint.load();
        std::string message = "(no exception)";
        try {
            mixer.applyBlueprint(blueprint);
        } catch (const std::exception& exception) {
            message = exception.what();
        }
        if (c.message == nullptr) {
            EXPECT_EQ(message, "(no exception)");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
    EXPECT_FLOAT_EQ(mixer.getReferenceDistance(), 256.0f) << "a file without the distance keeps it";
}

// The nearest sources keep the pooled OpenAL sources; the farthest that held one are stopped,
// one-shot sources destroyed.
TEST(MixerTest, NearestSourcesKeepThePool)
{
    test::useOutput(test::Output::Null);
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.setMaxCachedSources(128);
    mixer.initialize();
    loadGameData(audio);
    audio.buildResources();
    CachedSound& press = audio.getCachedSoundManager().get("Interface/Press");
    SourceFactory& factory = audio.getSourceFactory();

    std::vector<std::unique_ptr<CachedSource>> owned;
    for (int index = 0; index < 200; ++index) {
        owned.push_back(factory.createCachedSource("", &press));
        owned.back()->setLooping(true);
        // Distances 1000 down to 5: registration order is not distance order.
        owned.back()->setPosition({1000.0f - 5.0f * static_cast<float>(index), 0.0f, 0.0f});
        owned.back()->play();
    }
    mixer.update(0.0);
    std::vector<Source*> registered = mixer.getCachedSources();
    ASSERT_EQ(countRegistered(registered), 128u);
    for (int index = 0; index < 200; ++index) {
        const bool near = index >= 72;
        EXPECT_EQ(std::find(registered.begin(), registered.end(), owned[index].get()) != registered.end(), near)
            << index;
        EXPECT_EQ(owned[index]->getID() != -1, near) << index;
        EXPECT_TRUE(owned[index]->isPlaying()) << "never attached, so dropped without a stop";
    }
    EXPECT_EQ(mixer.getActiveSourceCount(), 128u);

    // A nearer one-shot source takes the farthest attached one's OpenAL source.
    CachedSource* farthest = owned[72].get();
    const std::int32_t freed = farthest->getID();
    CachedSource* oneShot = factory.createOneShotSource("", &press);
    oneShot->setLooping(true);
    oneShot->setPosition({1.0f, 0.0f, 0.0f});
    oneShot->play();
    mixer.update(0.1);
    EXPECT_FALSE(farthest->isPlaying());
    EXPECT_EQ(farthest->getID(), -1);
    EXPECT_EQ(oneShot->getID(), freed);
    EXPECT_EQ(mixer.getActiveSourceCount(), 128u);

    // Far one-shot sources that lose to nearer ones are destroyed (the leak checker sees any left).
    for (int index = 0; index < 3; ++index) {
        CachedSource* far = factory.createOneShotSource("", &press);
        far->setLooping(true);
        far->setPosition({5000.0f, 0.0f, 0.0f});
        far->play();
    }
    mixer.update(0.1);
    EXPECT_EQ(countRegistered(mixer.getCachedSources()), 128u);
}

TEST(MixerTest, OutputDeviceChangeRebuildsCachedSounds)
{
    test::useOutput(test::Output::Null);
    test::LogCapture log;
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.initialize();
    loadGameData(audio);
    audio.buildResources();
    CachedSound& press = audio.getCachedSoundManager().get("Interface/Press");
    EXPECT_NE(press.getBuffer(), -1);
    EXPECT_FALSE(press.isLoaded()) << "samples are freed once the buffer exists";
    ASSERT_FALSE(mixer.getOutputDevices().empty());
    mixer.setOutputDevice(mixer.getOutputDevices().front());
    EXPECT_TRUE(mixer.isOpen());
    EXPECT_NE(press.getBuffer(), -1);
    const std::string text = log.getText();
    const auto first = text.find("Building audio resources ...");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("Building audio resources ...", first + 1), std::string::npos);
    ALint size = 0;
    alGetBufferi(static_cast<ALuint>(press.getBuffer()), AL_SIZE, &size);
    EXPECT_EQ(size, static_cast<ALint>(press.getSampleCount() * 2));
}

// What played before a device change plays on after it: registered sources get OpenAL sources
// of the new device and start again, a stream with a ring made on that device. The wave backend
// records the new device's mix; the music alone is left for its last part.
TEST(MixerTest, OutputDeviceChangeRestartsPlayingSources)
{
    test::TempDirectory directory;
    const auto recording = directory / "Mix.wav";
    test::useWaveRecording(directory / "alsoft.conf", recording);
    {
        Audio audio;
        Mixer& mixer = audio.getMixer();
        mixer.initialize();
        ASSERT_TRUE(mixer.isOpen());
        loadGameData(audio);
        audio.buildResources();
        SourceFactory& factory = audio.getSourceFactory();
        std::unique_ptr<CachedSource> click =
            factory.createCachedSource("", &audio.getCachedSoundManager().get("Interface/Press"));
        std::unique_ptr<StreamedSource> music =
            factory.createStreamedSource("", &audio.getStreamedSoundManager().get("Music/Theme"));
        click->setLooping(true);
        click->play();
        music->play();
        const auto step = [&mixer](int count) {
            for (int index = 0; index < count; ++index) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                mixer.update(0.02);
            }
        };
        const auto state = [](const Source& source) {
            ALint value = AL_NONE;
            alGetSourcei(static_cast<ALuint>(source.getID()), AL_SOURCE_STATE, &value);
            return value;
        };
        step(5);
        ASSERT_EQ(state(*click), AL_PLAYING);
        ASSERT_EQ(state(*music), AL_PLAYING);

        ASSERT_FALSE(mixer.getOutputDevices().empty());
        mixer.setOutputDevice(mixer.getOutputDevices().front());
        ASSERT_TRUE(mixer.isOpen());
        step(5);
        for (const Source* source : {static_cast<Source*>(click.get()), static_cast<Source*>(music.get())}) {
            ASSERT_NE(source->getID(), -1);
            EXPECT_EQ(state(*source), AL_PLAYING);
        }
        ALint queued = 0;
        alGetSourcei(static_cast<ALuint>(music->getID()), AL_BUFFERS_QUEUED, &queued);
        EXPECT_EQ(queued, static_cast<ALint>(music->getBuffers().size()));
        for (const std::uint32_t buffer : music->getBuffers()) {
            EXPECT_TRUE(alIsBuffer(buffer)) << "the ring belongs to the new device";
        }
        click->stop();
        step(40);
        EXPECT_TRUE(music->isPlaying());
    }
    const test::Recording mix(recording);
    const double seconds = mix.getSeconds();
    ASSERT_GT(seconds, 0.8);
    EXPECT_GT(mix.loudest(seconds - 0.5, seconds), 0.02) << "the music is heard on the new device";
}

// The camera places the listener from its world transformation; unpositioned cached sources
// follow it, positioned ones get a new distance.
TEST(MixerTest, CameraMovesTheListener)
{
    test::useOutput(test::Output::Null);
    Audio audio;
    Mixer& mixer = audio.getMixer();
    mixer.initialize();
    loadGameData(audio);
    audio.buildResources();
    CachedSound& press = audio.getCachedSoundManager().get("Interface/Press");
    std::unique_ptr<CachedSource> follower = audio.getSourceFactory().createCachedSource("", &press);
    std::unique_ptr<CachedSource> placed = audio.getSourceFactory().createCachedSource("", &press);
    placed->setPosition({100.0f, 0.0f, 0.0f});
    follower->setLooping(true);
    placed->setLooping(true);
    follower->play();
    placed->play();

    // Looking along +y with +z up, standing at (10, 20, 30); the axes are not unit length.
    core::Matrix camera(std::array<float, 16>{0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1});
    updateAudioListener(mixer, camera, {1.0f, 0.0f, 0.0f});
    ALfloat position[3] = {};
    alGetListener3f(AL_POSITION, &position[0], &position[1], &position[2]);
    EXPECT_EQ(std::vector<float>(position, position + 3), (std::vector<float>{10, 20, 30}));
    ALfloat orientation[6] = {};
    alGetListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(std::vector<float>(orientation, orientation + 6), (std::vector<float>{0, 1, 0, 0, 0, 1}));
    ALfloat velocity[3] = {};
    alGetListener3f(AL_VELOCITY, &velocity[0], &velocity[1], &velocity[2]);
    EXPECT_FLOAT_EQ(velocity[0], 1.0f);

    EXPECT_EQ(follower->getPosition(), (core::Vector{10, 20, 30}));
    EXPECT_EQ(placed->getPosition(), (core::Vector{100, 0, 0}));
    EXPECT_FLOAT_EQ(placed->getDistance(), core::Vector(90, -20, -30).getLength());
}

} // namespace
} // namespace ferun::audio
