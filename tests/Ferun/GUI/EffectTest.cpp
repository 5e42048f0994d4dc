#include "Ferun/Core/Exception.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Effect/Affector.h"
#include "Ferun/GUI/Effect/Effect.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/RendererListener.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Video.h"

#include "Support/GUIHarness.h"
#include "Support/GUIPicture.h"
#include "Support/LogWarnings.h"
#include "Support/TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::effect::ColorAffector;
using ferun::gui::effect::Effect;
using ferun::gui::effect::EffectManager;
using ferun::gui::effect::EffectModel;

namespace {

void writeBlueprint(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

bool containsText(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Writes down the effect messages of one component as "Kind:effect name".
struct EffectRecorder : ferun::gui::ComponentListener {
    void onMessage(const ferun::gui::ComponentEffectEndedMessage& m) override { log.push_back("Ended:" + m.effect.getName()); }
    void onMessage(const ferun::gui::ComponentEffectUpdatedMessage& m) override
    {
        log.push_back("Updated:" + m.effect.getName());
    }
    using ferun::gui::ComponentListener::onMessage;
    std::vector<std::string> take()
    {
        std::vector<std::string> taken = std::move(log);
        log.clear();
        return taken;
    }
    std::vector<std::string> log;
};

// A component of the root, 40 by 20 at (60, 40).
std::unique_ptr<Component> placeEffect(ferun::gui::GUI& gui)
{
    auto component = std::make_unique<Component>(gui);
    component->setPreferredSize(Vector(40, 20, 0, 1));
    component->setPreferredPosition(Vector(60, 40, 0, 1));
    gui.addChild(*component);
    gui.rearrange();
    component->updatePosition();
    return component;
}

Effect& makeEffect(EffectManager& manager, const std::string& name, double duration, std::uint32_t loops)
{
    return *manager.insert(name, std::make_unique<Effect>(name, duration, loops));
}

} // namespace

TEST(Effect, FilesLoadTheirTimingAndAffectors)
{
    ferun::test::GUIHarness harness;
    EffectManager& effects = harness.gui->getEffectManager();
    ferun::test::TempDirectory folder;
    writeBlueprint(folder / "Odd.xml", R"(<effect duration="0.5" loops="3"><affectors>
        <sparkleAffector/>
        <scaleAffector><scales><scale progress="0" value="1 1"/></scales></scaleAffector>
        <translationAffector><translations><translation progress="0" value="0 20"/><translation progress="1" value="0 0"/></translations></translationAffector>
        </affectors><colour/></effect>)");
    writeBlueprint(folder / "Wrong.xml", R"(<effect duration="2"><affectors><colorAffector><colors>
        <color progress="0" value="1 1 1 1"/><scale progress="1" value="1 1 1 0"/></colors></colorAffector></affectors></effect>)");
    writeBlueprint(folder / "Unnamed.xml", R"(<effect><affectors><colorAffector><colors><color value="1"/></colors></colorAffector></affectors></effect>)");
    writeBlueprint(folder / "Endless.xml", R"(<effect duration="inf"/>)");
    effects.addDirectory(GUI_DATA_DIRECTORY "/GUI/Effects");
    effects.addDirectory(folder.getPath());
    for (const char* name : {"FadeIn", "FadeOut", "Pulse", "Odd"}) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(effects.get(name, false).load());
    }
    EXPECT_DOUBLE_EQ(effects.get("FadeIn").getDuration(), 0.25);
    EXPECT_EQ(effects.get("FadeIn").getLoops(), 1u);
    EXPECT_EQ(effects.get("Pulse").getLoops(), 0u);
    EXPECT_EQ(effects.get("Pulse").getAffectors().size(), 2u);
    const Effect& odd = effects.get("Odd");
    EXPECT_EQ(odd.getLoops(), 3u);
    // The unknown affector and the one with a single key are left out.
    ASSERT_EQ(odd.getAffectors().size(), 1u);
    EXPECT_EQ(odd.getAffectors()[0]->getKeys()[0].value, Vector(0, 20, 0, 1));
    const std::vector<std::string> warnings = ferun::test::getWarnings(harness.video.getLog());
    EXPECT_TRUE(containsText(warnings, "Invalid affector \"sparkleAffector\"."));
    EXPECT_TRUE(containsText(warnings, "Affector \"scaleAffector\" of effect \"Odd\" has fewer than two keys."));
    EXPECT_TRUE(containsText(warnings, "Invalid node \"colour\"."));
    // A file that does not read leaves an empty effect that is not loaded.
    for (const char* name : {"Wrong", "Unnamed", "Endless"}) {
        SCOPED_TRACE(name);
        Effect& broken = effects.get(name, false);
        EXPECT_ANY_THROW(broken.load());
        EXPECT_FALSE(broken.isLoaded());
        EXPECT_TRUE(broken.getAffectors().empty());
        EXPECT_DOUBLE_EQ(broken.getDuration(), 0);
    }
}

TEST(Effect, KeysAreInterpolatedBetweenTheFirstPairThatEnclosesTheProgress)
{
    struct Case {
        std::vector<std::pair<float, float>> keys; // progress, red
        double progress;
        float red; // -1: left unchanged
    };
    const std::vector<Case> cases = {
        {{{0.2f, 0}, {0.8f, 1}}, 0.1, -1},
        {{{0.2f, 0}, {0.8f, 1}}, 0.5, 0.5f},
        {{{1, 0}, {0, 1}}, 0.5, -1},
        {{{1, 0}, {0, 1}, {0.5f, 0.5f}}, 0.25, 0.75f},
        {{{0, 0}, {0.5f, 0.4f}, {1, 1}}, 0.5, 0.4f},
        // Keys at the same progress: from there the later one holds.
        {{{0, 0}, {0.5f, 0.2f}, {0.5f, 0.9f}, {1, 1}}, 0.5, 0.2f},
        {{{0.5f, 0.2f}, {0.5f, 0.9f}, {1, 1}}, 0.5, 0.9f},
    };
    ferun::test::GUIHarness harness;
    auto component = placeEffect(*harness.gui);
    Effect effect("Keys", 1);
    EffectModel model(harness.gui->getEffectManager(), *component, effect);
    for (const Case& step : cases) {
        SCOPED_TRACE(step.progress);
        auto affector = std::make_unique<ColorAffector>();
        for (const auto& [progress, red] : step.keys) {
            affector->addKey(progress, Vector(red, 0, 0, 1));
        }
        Vector value(-1, 0, 0, 1);
        affector->interpolate(step.progress, value);
        EXPECT_FLOAT_EQ(value.x, step.red);
    }
    // An affector made with fewer than two keys fails when it is applied.
    Effect lonely("Lonely", 1);
    auto single = std::make_unique<ColorAffector>();
    single->addKey(0, Vector(1, 1, 1, 1));
    lonely.addAffector(std::move(single));
    try {
        lonely.affect(model);
        ADD_FAILURE();
    } catch (const ferun::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Assertion \"colors.size() >= 2\" failed."), std::string::npos);
    }
}

TEST(Effect, ModelsAdvanceFinishAndEndByTheRules)
{
    ferun::test::GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    EffectManager& effects = gui.getEffectManager();
    auto component = placeEffect(gui);
    EffectRecorder record;
    component->getListeners().add(record);

    // Disabled: ended at once, no model.
    Effect& once = makeEffect(effects, "Once", 0, 1);
    effects.setEnabled(false);
    effects.startEffect(once, *component);
    EXPECT_EQ(component->getEffectModel(), nullptr);
    EXPECT_EQ(record.take(), std::vector<std::string>{"Ended:Once"});
    effects.setEnabled(true);

    // One pass of no length: finished at the first update, and gone with the component's
    // effect unset.
    effects.startEffect(once, *component);
    ASSERT_NE(component->getEffectModel(), nullptr);
    gui.update(0.1);
    EXPECT_EQ(component->getEffectModel(), nullptr);
    EXPECT_EQ(record.take(), (std::vector<std::string>{"Updated:Once", "Ended:Once"}));

    // Endless with no length: progress stays 0.
    Effect& still = makeEffect(effects, "Still", 0, 0);
    effects.startEffect(still, *component);
    for (int frame = 0; frame < 3; ++frame) {
        gui.update(1);
    }
    EXPECT_DOUBLE_EQ(component->getEffectModel()->getProgress(), 0);
    EXPECT_FALSE(component->getEffectModel()->isFinished());

    // Two passes of half a second: the progress wraps and the model finishes at 1 s.
    Effect& twice = makeEffect(effects, "Twice", 0.5, 2);
    record.take();
    effects.startEffect(twice, *component);
    EXPECT_EQ(record.take(), std::vector<std::string>{"Ended:Still"});
    EffectModel& model = *component->getEffectModel();
    EXPECT_DOUBLE_EQ(model.getElapsed(), 0);
    gui.update(5); // the first step is a microsecond
    EXPECT_DOUBLE_EQ(model.getElapsed(), 0.000001);
    gui.update(0.6);
    EXPECT_NEAR(model.getProgress(), 0.2, 1e-5);
    // Starting the running effect again keeps its time.
    effects.startEffect(twice, *component);
    EXPECT_NEAR(model.getProgress(), 0.2, 1e-5);
    gui.update(0.3);
    EXPECT_NEAR(model.getProgress(), 0.8, 1e-5);
    record.take();
    gui.update(0.1);
    EXPECT_EQ(component->getEffectModel(), nullptr);
    EXPECT_EQ(record.take(), (std::vector<std::string>{"Updated:Twice", "Ended:Twice"}));

    // A finished model whose component keeps its effect stays at the end.
    component->setEffect(&once);
    ASSERT_NE(component->getEffectModel(), nullptr);
    record.take();
    gui.update(0.1);
    gui.update(0.1);
    EXPECT_NE(component->getEffectModel(), nullptr);
    EXPECT_EQ(record.take(), (std::vector<std::string>{"Updated:Once", "Updated:Once"}));
    // Disabled meanwhile, it ends every update and stays.
    effects.setEnabled(false);
    gui.update(0.1);
    EXPECT_EQ(record.take(), (std::vector<std::string>{"Updated:Once", "Ended:Once"}));
    EXPECT_NE(component->getEffectModel(), nullptr);
    effects.setEnabled(true);
    component->setEffect(nullptr);
    EXPECT_EQ(component->getEffectModel(), nullptr);
}

TEST(Effect, AModelStoppedByAnotherOneDuringTheUpdateIsNotVisited)
{
    ferun::test::GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    EffectManager& effects = gui.getEffectManager();
    auto first = placeEffect(gui);
    auto second = placeEffect(gui);
    Effect& slow = makeEffect(effects, "Slow", 10, 1);
    effects.startEffect(slow, *first);
    effects.startEffect(slow, *second);
    // The first component's update stops the second's model, and starts a third model.
    auto third = placeEffect(gui);
    struct Stopper : ferun::gui::ComponentListener {
        void onMessage(const ferun::gui::ComponentEffectUpdatedMessage&) override
        {
            if (EffectModel* model = victim->getEffectModel()) {
                manager->stopEffect(*model);
                manager->startEffect(*effect, *newcomer);
            }
        }
        using ferun::gui::ComponentListener::onMessage;
        EffectManager* manager;
        Component* victim;
        Component* newcomer;
        Effect* effect;
    } stopper;
    stopper.manager = &effects;
    stopper.victim = second.get();
    stopper.newcomer = third.get();
    stopper.effect = &slow;
    first->getListeners().add(stopper);
    EffectRecorder record;
    second->getListeners().add(record);
    third->getListeners().add(record);
    gui.update(0.5);
    EXPECT_TRUE(record.take().empty());
    EXPECT_EQ(second->getEffectModel(), nullptr);
    ASSERT_NE(third->getEffectModel(), nullptr);
    EXPECT_DOUBLE_EQ(third->getEffectModel()->getElapsed(), 0);
    first->getListeners().remove(stopper);
}

TEST(Effect, TexturesGivenBackWaitForTheirFrameSlot)
{
    ferun::test::GUIHarness harness;
    EffectManager& effects = harness.gui->getEffectManager();
    ferun::video::Renderer& renderer = harness.video.getVideo().getRenderer();
    const std::uint32_t slot = renderer.getCurrentFrame();
    ferun::video::Texture& first = effects.acquireTexture();
    ferun::video::Texture& second = effects.acquireTexture();
    EXPECT_NE(&first, &second);
    effects.releaseTexture(first);
    // The other slot's turn does not free it.
    renderer.advanceToNextFrame();
    renderer.getListeners().send(ferun::video::RendererFrameSubmitted(renderer));
    EXPECT_NE(&effects.acquireTexture(), &first);
    EXPECT_TRUE(effects.getFreeTextures().empty());
    renderer.advanceToNextFrame();
    ASSERT_EQ(renderer.getCurrentFrame(), slot);
    renderer.getListeners().send(ferun::video::RendererFrameSubmitted(renderer));
    EXPECT_EQ(&effects.acquireTexture(), &first);
    EXPECT_EQ(effects.getTextureCount(), 3u);
}

TEST(Effect, AFadeDrawnHalfWayShowsTheComponentAtHalfStrength)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    ferun::video::Video& video = picture.video.getVideo();
    ferun::video::Pipeline& pipeline = video.getPipelineManager().get("EffectModel", false);
    pipeline.load();
    pipeline.build();
    ferun::gui::GUI& gui = *picture.gui;
    ferun::video::Texture& white = *video.getTextureManager().add(std::make_unique<ferun::video::Texture>(
        video, "White", Vector(1, 1), ferun::video::TextureFormat::R8G8B8A8Unorm,
        std::vector<std::uint8_t>{255, 255, 255, 255}));
    white.build();
    ferun::gui::Image image(gui);
    image.setTexture(&white);
    image.setPreferredSize(Vector(40, 20, 0, 1));
    image.setPreferredPosition(Vector(60, 40, 0, 1));
    gui.addChild(image);
    gui.rearrange();
    image.updatePosition();

    EffectManager& effects = gui.getEffectManager();
    effects.addDirectory(GUI_DATA_DIRECTORY "/GUI/Effects");
    Effect& fade = effects.get("FadeIn", false);
    fade.load();
    effects.startEffect(fade, image);
    EffectModel& model = *image.getEffectModel();
    gui.update(0);
    gui.update(0.125);
    EXPECT_NEAR(model.getColor().w, 0.5, 1e-4);
    picture.draw([&model](ferun::video::CommandBuffer& commandBuffer) { model.refresh(commandBuffer); });

    using Pixel = ferun::test::GUIPicture::Pixel;
    struct Sample {
        std::uint32_t x, y;
        Pixel pixel;
    };
    const std::vector<Sample> golden = {
        {60, 40, {128, 128, 128, 255}}, {99, 59, {128, 128, 128, 255}}, {80, 50, {128, 128, 128, 255}},
        {59, 40, {0, 0, 0, 255}},       {100, 59, {0, 0, 0, 255}},      {80, 39, {0, 0, 0, 255}},
        {80, 60, {0, 0, 0, 255}},       {53, 33, {0, 0, 0, 255}},
    };
    for (const Sample& sample : golden) {
        SCOPED_TRACE(std::to_string(sample.x) + ", " + std::to_string(sample.y));
        const Pixel pixel = picture.at(sample.x, sample.y);
        for (std::size_t channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(pixel[channel], sample.pixel[channel], 1);
        }
    }
    EXPECT_EQ(picture.countLit(0, 0, picture.width, 240), 40u * 20u);
    effects.stopEffect(model);
    gui.removeChild(image);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}

TEST(Effect, TheLoopTakesAKeptModelsPictureEveryFrameFromAFlatPool)
{
    ferun::test::VideoHarness harness(ferun::test::VideoHarness::withFrames(GUI_DATA_DIRECTORY));
    ferun::video::Video& video = harness.getVideo();
    video.getShaderManager().loadUnloaded(1);
    video.getShaderManager().buildAll(1);
    video.getRenderPassManager().get("Default").load();
    video.getRenderPassManager().get("Default").build();
    video.getFramebufferManager().get("Display").load();
    for (const char* name : {"GUI", "EffectModel"}) {
        ferun::video::Pipeline& pipeline = video.getPipelineManager().get(name, false);
        pipeline.load();
        pipeline.build();
    }
    struct Loop : ferun::gui::GUI {
        using ferun::gui::GUI::GUI;
        void update(double seconds) override
        {
            ferun::gui::GUI::update(seconds);
            if (++updates == 6) {
                setQuit(true);
            }
        }
        int updates = 0;
    } gui(harness.getCore(), video);
    gui.initialize();
    ferun::video::Texture& white = *video.getTextureManager().add(std::make_unique<ferun::video::Texture>(
        video, "White", Vector(1, 1), ferun::video::TextureFormat::R8G8B8A8Unorm,
        std::vector<std::uint8_t>{255, 255, 255, 255}));
    ferun::gui::Image image(gui);
    image.setTexture(&white);
    image.setPreferredSize(Vector(40, 20, 0, 1));
    gui.addChild(image);
    // One pass of no length, kept by the component: finished at every update, so its picture is
    // taken again each frame.
    Effect& kept = makeEffect(gui.getEffectManager(), "Kept", 0, 1);
    image.setEffect(&kept);
    gui.run();
    ASSERT_NE(image.getEffectModel(), nullptr);
    EXPECT_TRUE(image.getEffectModel()->getTexture()->isBuilt());
    // The textures given back come round again: six more frames make none.
    const std::size_t textures = gui.getEffectManager().getTextureCount();
    EXPECT_LE(textures, 4u);
    gui.updates = 0;
    gui.setQuit(false);
    gui.run();
    EXPECT_EQ(gui.updates, 6);
    EXPECT_EQ(gui.getEffectManager().getTextureCount(), textures);
    image.setEffect(nullptr);
    gui.removeChild(image);
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
