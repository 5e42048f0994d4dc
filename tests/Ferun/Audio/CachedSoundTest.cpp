#include "AudioTestSupport.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSound.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/WAVReader.h"
#include "Support/ExceptionChain.h"
#include "Support/LogCapture.h"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace ferun::audio {
namespace {

using test::makeWAV;

TEST(CachedSoundTest, DecodesMonoAndStereoIntoSixteenBitBuffers)
{
    test::useOutput(test::Output::Null);
    Audio audio;
    audio.getMixer().initialize();
    ASSERT_TRUE(audio.getMixer().isOpen());
    test::TempDirectory directory;
    struct Case {
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint32_t frames;
        ALenum format;
        double duration;
    };
    for (const Case& c : {Case{1, 22050, 11025, AL_FORMAT_MONO16, 0.5}, Case{2, 44100, 44100, AL_FORMAT_STEREO16, 1.0}}) {
        SCOPED_TRACE(c.channels);
        const auto path = directory / ("Sound" + std::to_string(c.channels) + ".wav");
        test::writeFile(path, makeWAV(c.channels, c.rate, c.frames));
        CachedSound sound("Sound", path);
        sound.build();
        EXPECT_FALSE(sound.isBuilt()) << "built before it was loaded";
        sound.load();
        EXPECT_EQ(sound.getFormat(), c.format);
        EXPECT_DOUBLE_EQ(sound.getDuration(), c.duration);
        EXPECT_EQ(sound.getSampleCount(), c.frames * c.channels);
        sound.build();
        sound.build();
        ASSERT_NE(sound.getBuffer(), -1);
        EXPECT_EQ(alIsBuffer(static_cast<ALuint>(sound.getBuffer())), AL_TRUE);
        ALint size = 0;
        alGetBufferi(static_cast<ALuint>(sound.getBuffer()), AL_SIZE, &size);
        EXPECT_EQ(size, static_cast<ALint>(c.frames * c.channels * 2));
        sound.release();
        EXPECT_EQ(sound.getBuffer(), -1);
        EXPECT_FALSE(sound.isBuilt());
    }
}

TEST(CachedSoundTest, ReadsTheGamesOwnSounds)
{
    const std::filesystem::path cached = std::filesystem::path(AUDIO_DATA_DIRECTORY) / "Audio/Sounds/Cached";
    const WAVReader::Sound press = WAVReader::read(cached / "Interface/Press.wav");
    const WAVReader::Sound confirm = WAVReader::read(cached / "Interface/Confirm.wav");
    EXPECT_EQ(press.channels, 1u);
    EXPECT_EQ(confirm.channels, 2u);
    EXPECT_GT(press.frames, 0u);
    EXPECT_GT(confirm.frames, 0u);
}

// Files from mods: every bad one fails its load with the file's name and the reason beneath.
TEST(CachedSoundTest, BadFilesFailCleanly)
{
    const std::string good = makeWAV(1, 22050, 2000);
    std::string zeroRate = good;
    zeroRate.replace(24, 4, std::string(4, '\0'));
    std::string lowRate = makeWAV(1, 500, 2000);
    std::string noChannels = good;
    noChannels.replace(22, 2, std::string(2, '\0'));
    const std::string ogg = test::readFile(std::filesystem::path(AUDIO_DATA_DIRECTORY) /
                                           "Audio/Sounds/Streamed/Ambient/Rain.ogg");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"header only", good.substr(0, 44)},
        {"an Ogg file named .wav", ogg},
        {"a truncated Ogg named .wav", ogg.substr(0, 200)},
        {"text", "RIFF....WAVE but nothing else follows"},
        {"sample rate 0", zeroRate},
        {"sample rate 500", lowRate},
        {"no channels", noChannels},
    };
    test::TempDirectory directory;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = directory / "Bad.wav";
        test::writeFile(path, c.bytes);
        CachedSound sound("Bad", path);
        try {
            sound.load();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& exception) {
            const std::vector<std::string> chain = test::getMessageChain(exception);
            EXPECT_TRUE(test::endsWith(chain.front(), "Could not load from file \"" + path.string() + "\".")) << chain.front();
            EXPECT_GE(chain.size(), 2u) << "the reason is kept";
        }
        EXPECT_FALSE(sound.isLoaded());
        // The same bytes from memory, as the fuzz target reads them.
        EXPECT_THROW(WAVReader::read(c.bytes.data(), c.bytes.size()), std::exception);
    }
}

TEST(CachedSoundTest, MoreThanTwoChannelsWarnsAndStaysSilent)
{
    test::TempDirectory directory;
    const auto path = directory / "Surround.wav";
    test::writeFile(path, makeWAV(6, 48000, 480));
    test::LogCapture log;
    CachedSound sound("Surround", path);
    sound.load();
    EXPECT_TRUE(sound.isLoaded());
    EXPECT_FALSE(sound.isAudible());
    EXPECT_EQ(sound.getChannels(), 6u);
    EXPECT_DOUBLE_EQ(sound.getDuration(), 0.01);
    EXPECT_TRUE(log.contains("has 6 channels; only mono and stereo sounds are played."));
}

TEST(CachedSoundTest, AFileCutShortKeepsWhatItHolds)
{
    test::TempDirectory directory;
    const auto path = directory / "Cut.wav";
    // The header claims 1000 frames; 600 bytes of samples (300 frames) follow it.
    test::writeFile(path, makeWAV(1, 22050, 1000).substr(0, 44 + 600));
    CachedSound sound("Cut", path);
    sound.load();
    EXPECT_EQ(sound.getSampleCount(), 300u);
    // A data chunk that claims 2 GiB in a tiny file allocates what the file holds, not the claim.
    std::string hugeClaim = makeWAV(1, 22050, 10);
    hugeClaim.replace(40, 4, std::string("\xf0\xff\xff\x7f", 4));
    test::writeFile(path, hugeClaim);
    sound.load();
    EXPECT_EQ(sound.getSampleCount(), 10u);
    // An RF64 data chunk whose 64-bit size claims nearly 2^63 bytes, which the decoder seeks past
    // to look for chunks after it: read from the file and from memory alike, it holds 2 frames.
    const auto word = [](std::uint64_t value, int bytes) {
        std::string text;
        for (int index = 0; index < bytes; ++index) {
            text += static_cast<char>(value >> (8 * index) & 0xFF);
        }
        return text;
    };
    const std::string hugeRF64 = "RF64" + word(0xFFFFFFFF, 4) + "WAVE" + "ds64" + word(28, 4) + word(100, 8) +
                                 word(0x7FFFFFFFFFFFFFF0, 8) + word(0, 8) + word(0, 4) + hugeClaim.substr(12, 24) +
                                 "data" + word(0xFFFFFFFF, 4) + std::string(4, '\0');
    test::writeFile(path, hugeRF64);
    sound.load();
    EXPECT_EQ(sound.getSampleCount(), 2u);
    EXPECT_EQ(WAVReader::read(hugeRF64.data(), hugeRF64.size()).frames, 2u);
}

} // namespace
} // namespace ferun::audio
