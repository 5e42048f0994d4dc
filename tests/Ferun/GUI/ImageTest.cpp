#include "Ferun/GUI/AbsoluteLayout.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/GUIHarness.h"
#include "Support/GUIPicture.h"
#include "Support/LogWarnings.h"

#include <gtest/gtest.h>

#include <boost/property_tree/ptree.hpp>

#include <string>
#include <vector>

using ferun::core::Vector;
using ferun::gui::Component;
using ferun::gui::Image;

namespace {

std::vector<float> coordinates(const Image::Quad& quad)
{
    std::vector<float> uv;
    for (std::size_t vertex = 0; vertex < 4; ++vertex) {
        uv.push_back(quad[vertex * 4 + 2]);
        uv.push_back(quad[vertex * 4 + 3]);
    }
    return uv;
}

std::vector<float> corners(const Image::Quad& quad)
{
    std::vector<float> xy;
    for (std::size_t vertex = 0; vertex < 4; ++vertex) {
        xy.push_back(quad[vertex * 4]);
        xy.push_back(quad[vertex * 4 + 1]);
    }
    return xy;
}

} // namespace

// Which part of the texture shows, by fitting and mirroring; vertices top-left, bottom-left,
// bottom-right, top-right.
TEST(Image, FittingAndFlipChooseTheTexturePart)
{
    struct Case {
        const char* name;
        Vector image, texture;
        Image::Fitting fitting;
        Image::Flip flip;
        std::vector<float> uv;
    };
    const std::vector<Case> cases{
        {"crop keeps the middle half", {50, 50}, {100, 50}, Image::Fitting::ScaleAndCrop, Image::Flip::None,
         {0.25f, 0, 0.25f, 1, 0.75f, 1, 0.75f, 0}},
        {"centre of a wider texture", {50, 50}, {100, 50}, Image::Fitting::Center, Image::Flip::None,
         {0.25f, 0, 0.25f, 1, 0.75f, 1, 0.75f, 0}},
        {"a smaller texture stretches", {50, 50}, {20, 20}, Image::Fitting::Center, Image::Flip::None,
         {0, 0, 0, 1, 1, 1, 1, 0}},
        {"mirrored left to right", {50, 50}, {20, 20}, Image::Fitting::Scale, Image::Flip::Horizontal,
         {1, 0, 1, 1, 0, 1, 0, 0}},
        {"upside down", {50, 50}, {20, 20}, Image::Fitting::Scale, Image::Flip::Vertical, {0, 1, 0, 0, 1, 0, 1, 1}},
        {"no texture: all of nothing", {50, 50}, {0, 0}, Image::Fitting::Center, Image::Flip::None,
         {0, 0, 0, 1, 1, 1, 1, 0}},
    };
    for (const Case& test : cases) {
        const Image::Quad quad = Image::buildQuad(test.image, test.texture, test.fitting, 0, test.flip, false);
        EXPECT_EQ(coordinates(quad), test.uv) << test.name;
        EXPECT_EQ(corners(quad), (std::vector<float>{0, 0, 0, test.image.y, test.image.x, test.image.y, test.image.x, 0}))
            << test.name;
    }
}

TEST(Image, GlowAndRotationShapeTheQuad)
{
    const Image::Quad glowing =
        Image::buildQuad({50, 50}, {20, 20}, Image::Fitting::Scale, 0, Image::Flip::None, true);
    EXPECT_EQ(corners(glowing), (std::vector<float>{-2, -2, -2, 52, 52, 52, 52, -2}));
    EXPECT_FLOAT_EQ(glowing[2], -0.04f);
    EXPECT_FLOAT_EQ(glowing[10], 1.04f);
    // A rotation below the threshold is none; a quarter turn exchanges the extents.
    const Image::Quad tiny = Image::buildQuad({40, 20}, {20, 20}, Image::Fitting::Scale, 0.000001f,
                                              Image::Flip::None, false);
    EXPECT_EQ(corners(tiny), (std::vector<float>{0, 0, 0, 20, 40, 20, 40, 0}));
    const Image::Quad turned =
        Image::buildQuad({40, 20}, {20, 20}, Image::Fitting::Scale, 90, Image::Flip::None, true);
    const std::vector<float> expected{30, -10, 10, -10, 10, 30, 30, 30};
    const std::vector<float> actual = corners(turned);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR(actual[index], expected[index], 0.0001) << index;
    }
}

TEST(Image, WrapsToItsTextureAndReadsItsKeys)
{
    ferun::test::GUIHarness harness;
    ferun::gui::GUI& gui = *harness.gui;
    ferun::video::Texture texture(harness.video.getVideo(), "Icon", Vector(64, 32, 0, 1),
                                  ferun::video::TextureFormat::R8G8B8A8Unorm);
    Image image(gui);
    image.setPreferredSize(Vector(Component::wrapContent, 32, 0, 1));
    image.setTexture(&texture);
    gui.addChild(image);
    gui.rearrange();
    EXPECT_EQ(image.getSize(), Vector(64, 32, 0, 1));
    image.setPreferredSize(Vector(Component::wrapContent, Component::wrapContent, 0, 1));
    gui.rearrange();
    EXPECT_EQ(image.getSize(), Vector(64, 32, 0, 1));
    EXPECT_TRUE(image.isRefreshPending());
    image.refresh();
    EXPECT_FALSE(image.isRefreshPending());
    EXPECT_EQ(image.getQuad()[8], 64);

    image.deserializeNode({"fitting", boost::property_tree::ptree("Stretch")});
    EXPECT_EQ(image.getFitting(), Image::Fitting::Scale);
    const std::vector<std::string> warnings = ferun::test::getWarnings(harness.video.getLog());
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Invalid fitting \"Stretch\"."), warnings.end());
    image.deserializeNode({"glowColor", boost::property_tree::ptree("1 0 0 1")});
    EXPECT_TRUE(image.isGlowing());
    image.deserializeNode({"glowColor", boost::property_tree::ptree("-1 -1 -1 -1")});
    EXPECT_FALSE(image.isGlowing());
    EXPECT_THROW(image.deserializeNode({"rotation", boost::property_tree::ptree("quarter")}), std::exception);
    gui.removeChild(image);
}

TEST(Image, DrawsItsTextureTintedWhereItStands)
{
    ferun::test::GUIPicture picture(GUI_DATA_DIRECTORY);
    ferun::video::Video& video = picture.video.getVideo();
    // Two by two texels: red, green over blue, white; drawn with nearest filtering.
    auto texture = std::make_unique<ferun::video::Texture>(
        video, "Checker", Vector(2, 2), ferun::video::TextureFormat::R8G8B8A8Unorm,
        std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    texture->setFiltering(ferun::video::Texture::nearest);
    texture->build();
    ferun::video::Texture& checker = *video.getTextureManager().add(std::move(texture));

    Image plain(*picture.gui);
    plain.setTexture(&checker);
    plain.setPreferredSize(Vector(40, 20, 0, 1));
    plain.setPreferredPosition(Vector(8, 4, 0, 1));
    picture.gui->addChild(plain);
    // Mirrored and at half strength: blue over white on the left, each channel halved.
    Image tinted(*picture.gui);
    tinted.setTexture(&checker);
    tinted.setFlip(Image::Flip::Horizontal);
    tinted.setPreferredSize(Vector(20, 20, 0, 1));
    tinted.setPreferredPosition(Vector(100, 50, 0, 1));
    tinted.setOpacity(0.5);
    picture.gui->addChild(tinted);
    // A green glow two units wide around the image; the image itself as drawn without one.
    Image glowing(*picture.gui);
    glowing.setTexture(&checker);
    glowing.setGlowColor(ferun::core::Color(0, 1, 0, 1));
    glowing.setPreferredSize(Vector(20, 20, 0, 1));
    glowing.setPreferredPosition(Vector(200, 100, 0, 1));
    picture.gui->addChild(glowing);
    picture.draw();

    using Pixel = ferun::test::GUIPicture::Pixel;
    struct Sample {
        std::uint32_t x, y;
        Pixel pixel;
    };
    const std::vector<Sample> samples = {
        {8, 4, {255, 0, 0, 255}},     {27, 13, {255, 0, 0, 255}},   {28, 4, {0, 255, 0, 255}},
        {47, 13, {0, 255, 0, 255}},   {8, 14, {0, 0, 255, 255}},    {47, 23, {255, 255, 255, 255}},
        {7, 4, {0, 0, 0, 255}},       {48, 23, {0, 0, 0, 255}},     {8, 24, {0, 0, 0, 255}},
        {198, 110, {0, 255, 0, 255}}, {221, 119, {0, 255, 0, 255}}, {210, 98, {0, 255, 0, 255}},
        {197, 110, {0, 0, 0, 255}},   {222, 110, {0, 0, 0, 255}},   {200, 100, {255, 0, 0, 255}},
        {219, 119, {255, 255, 255, 255}},
        {100, 50, {0, 128, 0, 255}},  {119, 69, {0, 0, 128, 255}}, {100, 69, {128, 128, 128, 255}}, {110, 50, {128, 0, 0, 255}},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(std::to_string(sample.x) + ", " + std::to_string(sample.y));
        const Pixel pixel = picture.at(sample.x, sample.y);
        for (std::size_t channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(pixel[channel], sample.pixel[channel], 1);
        }
    }
    picture.gui->removeChild(plain);
    picture.gui->removeChild(tinted);
    picture.gui->removeChild(glowing);

    // A texture not on the GPU yet is left out of the frame and built before the next one.
    ferun::video::Texture& late = *video.getTextureManager().add(std::make_unique<ferun::video::Texture>(
        video, "Late", Vector(1, 1), ferun::video::TextureFormat::R8G8B8A8Unorm,
        std::vector<std::uint8_t>{255, 0, 255, 255}));
    Image waiting(*picture.gui);
    waiting.setTexture(&late);
    waiting.setPreferredSize(Vector(4, 4, 0, 1));
    waiting.setPreferredPosition(Vector(300, 200, 0, 1));
    picture.gui->addChild(waiting);
    picture.draw();
    EXPECT_EQ(picture.countLit(0, 0, picture.width, 240), 0u);
    picture.draw();
    EXPECT_TRUE(late.isBuilt());
    EXPECT_EQ(picture.at(301, 201), (ferun::test::GUIPicture::Pixel{255, 0, 255, 255}));
    picture.gui->removeChild(waiting);

    // A clipping container shows only the part of its child inside itself.
    ferun::gui::Container clipping(*picture.gui);
    clipping.setClipMode(ferun::gui::ClipMode::Clipped);
    clipping.setLayout(std::make_unique<ferun::gui::AbsoluteLayout>());
    clipping.setPreferredSize(Vector(10, 10, 0, 1));
    clipping.setPreferredPosition(Vector(60, 150, 0, 1));
    Image clipped(*picture.gui);
    clipped.setTexture(&checker);
    clipped.setPreferredSize(Vector(40, 40, 0, 1));
    clipping.addChild(clipped);
    picture.gui->addChild(clipping);
    picture.draw();
    EXPECT_EQ(picture.countLit(60, 150, 70, 160), 100u);
    EXPECT_EQ(picture.countLit(0, 0, picture.width, 240), 100u);
    picture.gui->removeChild(clipping);
    EXPECT_EQ(picture.video.getValidationReports(), std::vector<std::string>());
}
