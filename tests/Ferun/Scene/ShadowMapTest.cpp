#include "Ferun/Scene/ShadowMap.h"

#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/Framebuffer.h"

#include "Support/SceneTargets.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::scene::Camera;
using ferun::scene::Scene;
using ferun::scene::ShadowMap;
using ferun::test::VideoHarness;

namespace {

std::vector<Vector> boxCorners(const Vector& minimum, const Vector& maximum)
{
    std::vector<Vector> corners;
    for (const float x : {minimum.x, maximum.x}) {
        for (const float y : {minimum.y, maximum.y}) {
            for (const float z : {minimum.z, maximum.z}) {
                corners.emplace_back(x, y, z);
            }
        }
    }
    return corners;
}

} // namespace

TEST(ShadowMaps, FitSnapAndShadowMatrix)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::SceneTargets targets(video);
        Scene scene(video, nullptr);
        ShadowMap shadowMap(&scene);
        // The default size gives the half-scale, half-offset bias; another size scales it.
        Matrix bias;
        bias[0] = bias[5] = bias[12] = bias[13] = 0.5f;
        EXPECT_EQ(shadowMap.getBias(), bias);
        shadowMap.setSize(Vector(2, 4, 0, 1));
        EXPECT_EQ(shadowMap.getBias()[5], 2.0f);
        EXPECT_EQ(shadowMap.getBias()[12], 1.0f);
        shadowMap.setSize(Vector(1, 1, 0, 1));

        // Without framebuffers or scene camera nothing is fitted, built or updated.
        Camera& lightCamera = shadowMap.getLightCamera();
        EXPECT_FALSE(lightCamera.isPerspective());
        lightCamera.setPosition(Vector(5, 2, 8));
        lightCamera.lookAt(Vector(0, 0, 0), Vector(0, 0, 1));
        const std::vector<Vector> corners = boxCorners(Vector(-2, -1, 0), Vector(3, 2, 1.5f));
        shadowMap.fit(corners);
        EXPECT_EQ(shadowMap.getTexelSize(), Vector(0, 0, 0, 1));
        EXPECT_FALSE(shadowMap.build());
        shadowMap.update(0);
        EXPECT_EQ(shadowMap.getShadowMatrix(), Matrix());

        shadowMap.setColorFramebuffer(&video.getFramebufferManager().get("ShadowMapColor", false));
        shadowMap.setDepthFramebuffer(&video.getFramebufferManager().get("ShadowMapDepth", false));
        // Fitted before its framebuffer is made, the map takes the size its targets will have,
        // as the same fit does afterwards.
        ASSERT_FALSE(shadowMap.getColorFramebuffer()->isBuilt());
        shadowMap.fit(corners);
        const Vector texelBeforeBuild = shadowMap.getTexelSize();
        EXPECT_GT(texelBeforeBuild.x, 0);
        ASSERT_TRUE(shadowMap.build());
        shadowMap.fit(corners);
        EXPECT_EQ(shadowMap.getTexelSize(), texelBeforeBuild);
        // The light volume encloses the box exactly: every corner within the clip box, and
        // each side touched by one.
        float extremes[6] = {1, -1, 1, -1, 1, -1};
        for (const Vector& corner : corners) {
            Vector clip = lightCamera.getViewProjection() * corner;
            EXPECT_NEAR(clip.w, 1, 1e-6f);
            EXPECT_LE(std::abs(clip.x), 1 + 1e-5f);
            EXPECT_LE(std::abs(clip.y), 1 + 1e-5f);
            extremes[0] = std::min(extremes[0], clip.x);
            extremes[1] = std::max(extremes[1], clip.x);
            extremes[2] = std::min(extremes[2], clip.y);
            extremes[3] = std::max(extremes[3], clip.y);
            extremes[4] = std::min(extremes[4], clip.z);
            extremes[5] = std::max(extremes[5], clip.z);
        }
        for (int index = 0; index < 6; ++index) {
            EXPECT_NEAR(extremes[index], index < 4 ? (index % 2 == 0 ? -1 : 1) : (index == 4 ? 0 : 1), 1e-4f) << index;
        }
        // 64 texels across the volume's width.
        const Camera::Bounds& bounds = lightCamera.getFrustum();
        EXPECT_FLOAT_EQ(shadowMap.getTexelSize().x, (bounds.right - bounds.left) / 64);

        // Targets within one texel across the light land on the same place.
        const Vector offset(5, 2, 8);
        const Vector across = Vector(lightCamera.getWorldTransformation()[4], lightCamera.getWorldTransformation()[5],
                                     lightCamera.getWorldTransformation()[6]) * (0.2f * shadowMap.getTexelSize().x);
        shadowMap.setCenter(Vector(0, 0, 0), offset);
        const Vector first = lightCamera.getPosition();
        shadowMap.setCenter(across, offset);
        const Vector second = lightCamera.getPosition();
        EXPECT_NEAR(first.x, second.x, 1e-5f);
        EXPECT_NEAR(first.y, second.y, 1e-5f);
        EXPECT_NEAR(first.z, second.z, 1e-5f);

        // The shadow matrix takes a point of the scene camera's view space to the shadow map.
        Camera camera(&scene);
        camera.setPosition(Vector(0, -6, 5));
        camera.lookAt(Vector(0, 0, 0), Vector(0, 0, 1));
        shadowMap.setSceneCamera(&camera);
        shadowMap.update(0);
        const Vector world(1, 1, 0.5f);
        const Vector inView = camera.getView() * world;
        const Vector mapped = shadowMap.getShadowMatrix() * inView;
        const Vector clip = lightCamera.getViewProjection() * world;
        EXPECT_NEAR(mapped.x, clip.x * 0.5f + 0.5f, 1e-4f);
        EXPECT_NEAR(mapped.y, clip.y * 0.5f + 0.5f, 1e-4f);
        EXPECT_NEAR(mapped.z, clip.z, 1e-4f);
        EXPECT_GE(mapped.x, 0);
        EXPECT_LE(mapped.x, 1);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}
