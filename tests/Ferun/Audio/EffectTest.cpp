#include "AudioTestSupport.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/AuxiliaryEffectSlot.h"
#include "Ferun/Audio/EffectManager.h"
#include "Ferun/Audio/EffectResourceFactory.h"
#include "Ferun/Audio/Extensions.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/ReverbEffect.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <functional>

namespace ferun::audio {
namespace {

// The text of whatever the action throws: engine exceptions and the XML reader's own.
std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& exception) {
        return exception.what();
    }
    return "(no exception)";
}

TEST(EffectTest, ReverbAttributesBecomeProperties)
{
    using P = ReverbEffect::Properties;
    EXPECT_TRUE(ReverbEffect::readText("<reverbEffect/>").empty());
    const P two = ReverbEffect::readText("<reverbEffect decayTime=\"2.5\" density=\"0.5\"><child/></reverbEffect>");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].parameter, AL_EAXREVERB_DECAY_TIME);
    EXPECT_FLOAT_EQ(two[0].value, 2.5f);
    EXPECT_EQ(two[1].parameter, AL_EAXREVERB_DENSITY);
    EXPECT_FLOAT_EQ(two[1].value, 0.5f);
    const P limit = ReverbEffect::readText("<reverbEffect decayHFLimit=\"1\"/>");
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_TRUE(limit[0].integer);
    EXPECT_EQ(limit[0].integerValue, AL_TRUE);
    EXPECT_TRUE(ReverbEffect::readText("<reverbEffect reflectionsPan=\"1 2 3\" lateReverbPan=\"x\"/>").empty());

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"<reverbEffect roomRolloff=\"1\"/>", "Invalid j \"roomRolloff\"."},
        {"<reverbEffect decayHFLimit=\"true\"/>", nullptr},
        {"<reverbEffect decayTime=\"long\"/>", nullptr},
        {"<chorusEffect/>", nullptr},
        {"<reverbEffect", nullptr},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        const std::string message = failureOf([&] { ReverbEffect::readText(c.text); });
        EXPECT_NE(message, "(no exception)");
        if (c.message != nullptr) {
            EXPECT_TRUE(test::endsWith(message, c.message)) << message;
        }
    }
}

TEST(EffectTest, FilesBecomeEAXReverbsInSlots)
{
    test::useOutput(test::Output::Null);
    Audio audio;
    audio.getMixer().initialize();
    ASSERT_TRUE(audio.getMixer().isOpen());
    ASSERT_TRUE(Extensions::get().hasEFX());
    const Extensions& efx = Extensions::get();

    EffectManager& effects = audio.getEffectManager();
    effects.addDirectory(std::filesystem::path(AUDIO_DATA_DIRECTORY) / "Audio/Effects");
    effects.loadUnloaded(2);
    // Loaded effects are only looked up from here on: without the manager's lock.
    EXPECT_TRUE(effects.isPublished());
    auto* cave = dynamic_cast<ReverbEffect*>(effects.find("Reverb/Cave"));
    ASSERT_NE(cave, nullptr);
    ALint type = 0;
    efx.alGetEffecti(cave->getEffect(), AL_EFFECT_TYPE, &type);
    EXPECT_EQ(type, AL_EFFECT_EAXREVERB);
    ALfloat decay = 0.0f;
    efx.alGetEffectf(cave->getEffect(), AL_EAXREVERB_DECAY_TIME, &decay);
    EXPECT_FLOAT_EQ(decay, 2.9f);

    test::TempDirectory directory;
    test::writeFile(directory / "Plain.xml", "<?xml version=\"1.0\"?>\n");
    test::writeFile(directory / "Chorus.xml", "<chorusEffect/>");
    test::writeFile(directory / "Bad.xml", "<reverbEffect density=\"0.5\" roomRolloff=\"1\"/>");
    EffectResourceFactory& factory = static_cast<EffectResourceFactory&>(effects.getFactory());
    std::unique_ptr<Effect> plain = factory.create("Plain", directory / "Plain.xml");
    EXPECT_EQ(dynamic_cast<ReverbEffect*>(plain.get()), nullptr);
    EXPECT_TRUE(test::endsWith(test::messageOf([&] { factory.create("Chorus", directory / "Chorus.xml"); }),
                               "Unknown effect type \"chorusEffect\"."));
    std::unique_ptr<Effect> bad = factory.create("Bad", directory / "Bad.xml");
    try {
        bad->load();
        ADD_FAILURE() << "loaded";
    } catch (const std::exception& exception) {
        const std::string message = exception.what();
        EXPECT_NE(message.find((directory / "Bad.xml").string()), std::string::npos) << message;
        EXPECT_NE(message.find("Invalid j \"roomRolloff\"."), std::string::npos) << message;
    }
    EXPECT_FALSE(bad->isLoaded());

    AuxiliaryEffectSlot slot;
    ASSERT_FALSE(slot.isFailed());
    slot.setEffect(cave);
    EXPECT_EQ(slot.getEffect(), cave);
    ALint sendAuto = AL_TRUE;
    efx.alGetAuxiliaryEffectSloti(slot.getSlot(), AL_EFFECTSLOT_AUXILIARY_SEND_AUTO, &sendAuto);
    EXPECT_EQ(sendAuto, AL_FALSE);
    slot.setEffect(nullptr);
    EXPECT_EQ(slot.getEffect(), nullptr);
    efx.alGetAuxiliaryEffectSloti(slot.getSlot(), AL_EFFECTSLOT_AUXILIARY_SEND_AUTO, &sendAuto);
    EXPECT_EQ(sendAuto, AL_FALSE) << "emptying a slot keeps its send setting";
}

} // namespace
} // namespace ferun::audio
