#include "Ferun/Scene/SimpleModel.h"

#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderQueueManager.h"

#include "Support/LogCapture.h"
#include "Support/SceneTargets.h"
#include "Support/VideoHarness.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using ferun::core::Vector;
using ferun::scene::Camera;
using ferun::scene::Scene;
using ferun::scene::SimpleModel;
using ferun::test::VideoHarness;
using ferun::test::writeFile;

namespace {

const std::filesystem::path testData = FERUN_SCENE_TEST_DATA;
constexpr int targetSide = ferun::test::SceneTargets::side;

// The game's way to light a scene: a point light and a shadow map updated in "Parallel1",
// looking from the light at the floor.
struct Lighting {
    Lighting(Scene& scene, Camera& camera, const Vector& position) : light(&scene, position), shadowMap(&scene)
    {
        ferun::video::Video& video = scene.getVideo();
        light.setAmbient(Vector(0.25f, 0.25f, 0.25f, 1));
        light.setDiffuse(Vector(0.75f, 0.75f, 0.75f, 1));
        light.setCamera(&camera);
        shadowMap.setColorFramebuffer(&video.getFramebufferManager().get("ShadowMapColor", false));
        shadowMap.setDepthFramebuffer(&video.getFramebufferManager().get("ShadowMapDepth", false));
        shadowMap.setSceneCamera(&camera);
        EXPECT_TRUE(shadowMap.build());
        Camera& lightCamera = shadowMap.getLightCamera();
        lightCamera.setPosition(position);
        lightCamera.lookAt(Vector(0, 0, 0), Vector(0, 0, 1));
        std::vector<Vector> corners;
        for (const float x : {-2.5f, 2.5f}) {
            for (const float y : {-2.5f, 2.5f}) {
                for (const float z : {-0.2f, 2.2f}) {
                    corners.emplace_back(x, y, z);
                }
            }
        }
        shadowMap.fit(corners);
        shadowMap.setCenter(Vector(0, 0, 0), position);
        for (ferun::scene::Component* component : {static_cast<ferun::scene::Component*>(&light),
                                                   static_cast<ferun::scene::Component*>(&shadowMap)}) {
            scene.add(*component);
            component->addUpdateQueue(scene.getUpdateQueueManager().get("Parallel1"));
        }
        scene.setLight(&light);
        scene.setShadowMap(&shadowMap);
    }
    ferun::scene::PointLight light;
    ferun::scene::ShadowMap shadowMap;
};

// The scene's own render queues, added once before any model names them: the casters' queue
// into the shadow map, then the models' queue into the picture.
void addModelQueues(Scene& scene)
{
    ferun::video::Video& video = scene.getVideo();
    ferun::video::RenderQueueManager& queues = scene.getRenderQueueManager();
    if (queues.getQueues().empty()) {
        auto shadows = std::make_unique<ferun::video::RenderQueue>(video, "Shadows");
        shadows->framebuffer = &video.getFramebufferManager().get("ShadowMapColor", false);
        shadows->clearColor = ferun::core::Color(0, 0, 0, 0);
        queues.add(std::move(shadows));
        auto models = std::make_unique<ferun::video::RenderQueue>(video, "Models");
        models->framebuffer = &video.getFramebufferManager().get("Picture", false);
        models->clearColor = ferun::core::Color(0.1f, 0.2f, 0.4f, 1);
        queues.add(std::move(models));
    }
}

std::vector<std::unique_ptr<SimpleModel>> readModels(Scene& scene, const std::filesystem::path& file)
{
    boost::property_tree::ptree tree;
    boost::property_tree::read_xml(file.string(), tree);
    addModelQueues(scene);
    std::vector<std::unique_ptr<SimpleModel>> models;
    for (const auto& node : tree.get_child("scene")) {
        if (node.first == "model") {
            models.push_back(std::make_unique<SimpleModel>(&scene));
            models.back()->deserialize(node);
            scene.add(*models.back());
        }
    }
    return models;
}

// Draws the shadow casters into the shadow map, then the models into the picture, and
// reads the picture back.
std::vector<std::uint8_t> draw(Scene& scene)
{
    ferun::video::Video& video = scene.getVideo();
    scene.update(0);
    ferun::video::PrimaryCommandBuffer commands(video);
    commands.setTrackingFrame(false);
    commands.build();
    commands.begin();
    // Uploads go before the passes.
    video.getMeshManager().get("Cube", false).markUsed(commands);
    video.getMeshManager().get("Skinned", false).markUsed(commands);
    video.getMaterialManager().get("ShadowMap", false).markUsed(commands);
    scene.render();
    video.getRenderPassManager().get("ShadowMap", false).begin(
        {{0, 0, 0, 0}, commands, 0, video.getFramebufferManager().get("ShadowMapColor", false)});
    scene.renderQueue(commands, "Shadows");
    video.getRenderPassManager().get("ShadowMap", false).end(commands);
    ferun::video::Framebuffer& picture = video.getFramebufferManager().get("Picture", false);
    picture.build();
    video.getRenderPassManager().get("Default", false).begin({{0.1f, 0.2f, 0.4f, 1}, commands, 0, picture});
    scene.renderQueue(commands, "Models");
    video.getRenderPassManager().get("Default", false).end(commands);
    commands.end();
    commands.submit();
    video.getRenderer().advanceToNextFrame();
    ferun::video::Texture& texture = video.getTextureManager().get("Picture", false);
    texture.setPixelsFromImage();
    return texture.getPixels();
}

// The same two passes through the scene's own render queues.
std::vector<std::uint8_t> drawThroughQueues(Scene& scene, bool multiThreaded)
{
    ferun::video::Video& video = scene.getVideo();
    ferun::video::RenderQueueManager& queues = scene.getRenderQueueManager();
    queues.multiThreaded = multiThreaded;
    scene.update(0);
    ferun::video::PrimaryCommandBuffer commands(video);
    commands.setTrackingFrame(false);
    commands.build();
    commands.begin();
    video.getMeshManager().get("Cube", false).markUsed(commands);
    video.getMaterialManager().get("ShadowMap", false).markUsed(commands);
    scene.render(commands);
    commands.end();
    commands.submit();
    video.getRenderer().advanceToNextFrame();
    ferun::video::Texture& texture = video.getTextureManager().get("Picture", false);
    texture.setPixelsFromImage();
    return texture.getPixels();
}

// Compares with a golden PNG; FERUN_WRITE_GOLDEN=1 writes the raw picture beside it instead.
void expectGolden(const std::vector<std::uint8_t>& pixels, const std::string& name)
{
    const std::filesystem::path golden = testData / (name + ".png");
    const char* write = std::getenv("FERUN_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        std::ofstream(testData / (name + ".rgba"), std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        return;
    }
    std::vector<std::uint8_t> expected;
    Vector size;
    std::uint32_t bits = 0;
    ASSERT_TRUE(ferun::video::PNG::read(golden, expected, size, bits)) << golden;
    ASSERT_EQ(bits, 32u);
    ASSERT_EQ(expected.size(), pixels.size());
    // Software rasterisers may round a channel differently.
    int differing = 0;
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        if (std::abs(int(pixels[index]) - int(expected[index])) > 2) {
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

int brightness(const std::vector<std::uint8_t>& pixels, int x, int y)
{
    const std::size_t index = 4 * (static_cast<std::size_t>(y) * targetSide + static_cast<std::size_t>(x));
    return pixels[index] + pixels[index + 1] + pixels[index + 2];
}

// Texels of the shadow map that a caster wrote (the pass clears them to 0).
int countCasterTexels(ferun::video::Video& video)
{
    ferun::video::Texture& texture = video.getTextureManager().get("ShadowMapColor", false);
    texture.setPixelsFromImage();
    const std::vector<std::uint8_t>& bytes = texture.getPixels();
    int count = 0;
    for (std::size_t texel = 0; texel + 4 <= bytes.size(); texel += 4) {
        float depth = 0;
        std::memcpy(&depth, bytes.data() + texel, sizeof(depth));
        count += depth != 0 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(Models, ShadowedCubeMatchesItsGoldenImage)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::SceneTargets targets(video);
        Scene scene(video, nullptr);
        Camera camera(&scene);
        camera.setFrustum(Camera::Bounds{-3, 30, -3, 1, 3, 3});
        camera.setPosition(Vector(0, -6, 5));
        camera.lookAt(Vector(0, 0, 0.3f), Vector(0, 0, 1));
        scene.setCamera(&camera);
        Lighting lighting(scene, camera, Vector(4, 1, 5));
        std::vector<std::unique_ptr<SimpleModel>> models = readModels(scene, testData / "ShadowedCube.xml");
        ASSERT_EQ(models.size(), 2u);
        models[0]->setColor(Vector(0.9f, 0.9f, 0.9f, 1));
        models[1]->setColor(Vector(0.8f, 0.2f, 0.2f, 1));
        for (const auto& model : models) {
            model->setPipeline(&video.getPipelineManager().get("SimpleModel", false));
        }
        ferun::video::Renderable* occluder = models[1]->getRenderQueues()[1].proxy.get();
        ASSERT_NE(dynamic_cast<ferun::scene::SimpleModelOccluder*>(occluder), nullptr);
        occluder->setPipeline(&video.getPipelineManager().get("SimpleModelOccluder", false));

        const std::vector<std::uint8_t> pixels = draw(scene);
        expectGolden(pixels, "ShadowedCube");
        // The floor beside the cube away from the light is in its shadow; further out it is lit.
        EXPECT_LT(3 * brightness(pixels, 11, 17), 2 * brightness(pixels, 5, 23));
        EXPECT_GT(countCasterTexels(video), 0);

        // The scene draws the same picture through its own queues, recorded on the workers or
        // inline.
        for (const bool multiThreaded : {true, false}) {
            SCOPED_TRACE(multiThreaded ? "recorded in parallel" : "recorded inline");
            expectGolden(drawThroughQueues(scene, multiThreaded), "ShadowedCube");
        }
        for (const std::unique_ptr<ferun::video::RenderQueue>& queue : scene.getRenderQueueManager().getQueues()) {
            EXPECT_TRUE(queue->items.empty()) << queue->getName();
        }

        // In a view without shadow map the occluder draws nothing.
        scene.setShadowMap(nullptr);
        draw(scene);
        EXPECT_EQ(countCasterTexels(video), 0);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Models, AnimatedPostCastsItsPosedShadow)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::SceneTargets targets(video);
        Scene scene(video, nullptr);
        Camera camera(&scene);
        camera.setFrustum(Camera::Bounds{-3, 30, -3, 1, 3, 3});
        camera.setPosition(Vector(0, -6, 5));
        camera.lookAt(Vector(0, 0, 0.8f), Vector(0, 0, 1));
        scene.setCamera(&camera);
        Lighting lighting(scene, camera, Vector(4, 1, 5));
        std::vector<std::unique_ptr<SimpleModel>> floor = readModels(scene, testData / "ShadowedCube.xml");
        floor.resize(1);
        floor[0]->setColor(Vector(0.9f, 0.9f, 0.9f, 1));
        floor[0]->setPipeline(&video.getPipelineManager().get("SimpleModel", false));

        ferun::scene::AnimatedModel post(&scene);
        boost::property_tree::ptree tree;
        std::istringstream xml("<model mesh=\"Skinned\" material=\"ShadowMap\"><renderQueues>"
                               "<renderQueue>Models</renderQueue>"
                               "<renderQueue proxy=\"AnimatedModelOccluder\">Shadows</renderQueue>"
                               "</renderQueues><updateQueues><updateQueue>Parallel0</updateQueue></updateQueues></model>");
        boost::property_tree::read_xml(xml, tree);
        post.deserialize(*tree.begin());
        scene.add(post);
        post.setColor(Vector(0.2f, 0.6f, 0.2f, 1));
        post.setPipeline(&video.getPipelineManager().get("AnimatedModel", false));
        post.getRenderQueues()[1].proxy->setPipeline(&video.getPipelineManager().get("AnimatedModelOccluder", false));
        ASSERT_EQ(post.getBones().size(), 2u);
        // Straight in its rest pose first (identity bones), then held at the end of the bend:
        // the upper segment points along -y, and its shadow follows.
        const std::vector<std::uint8_t> straight = draw(scene);
        const int straightCasters = countCasterTexels(video);
        post.addAnimation(&video.getAnimationManager().get("Bend", false), ferun::scene::AnimationMode::HOLD, 1);
        scene.update(2);
        EXPECT_EQ(post.getTime(), 1.0);
        // The tip is one unit up the upper bone.
        const Vector tip = post.getBoneTransformation(1) * Vector(0, 0, 1);
        EXPECT_NEAR(tip.y, -1, 1e-5f);
        EXPECT_NEAR(tip.z, 1, 1e-5f);
        const std::vector<std::uint8_t> bent = draw(scene);
        expectGolden(bent, "BentPost");
        EXPECT_NE(countCasterTexels(video), straightCasters);
        EXPECT_NE(bent, straight);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
