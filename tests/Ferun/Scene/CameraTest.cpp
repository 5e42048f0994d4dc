#include "Ferun/Scene/Camera.h"

#include "Ferun/Scene/Frustum.h"
#include "Ferun/Scene/Light.h"
#include "Ferun/Scene/PointLight.h"
#include "Ferun/Scene/Scene.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::core::Vector;
using ferun::scene::Camera;
using ferun::scene::Scene;
using ferun::test::VideoHarness;

namespace {

void expectPoint(const Vector& actual, const Vector& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_EQ(actual.w, 1.0f);
}

// Cameras convert to pixels of the window: 320 by 240.
class Cameras : public testing::Test {
protected:
    VideoHarness harness;
    Scene scene{harness.getVideo(), nullptr};
};

Camera::Bounds bounds(float bottom, float far, float left, float near, float right, float top)
{
    return Camera::Bounds{bottom, far, left, near, right, top};
}

} // namespace

TEST_F(Cameras, ProjectionsAreReversedAndUnprojectInverts)
{
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        Camera camera(&scene);
        camera.setPerspective(perspective);
        camera.setFrustum(bounds(-1, 100, -2, 1, 2, 1));
        // At the origin with no rotation the camera looks along +x with +z up: a point ahead
        // lands in the middle, one above it in the upper half.
        const Vector ahead = camera.project(Vector(10, 0, 0));
        expectPoint(ahead, Vector(160, 120, ahead.z));
        EXPECT_LT(camera.project(Vector(10, 0, 0.5f)).y, 120);
        EXPECT_LT(camera.project(Vector(10, 0.5f, 0)).x, 160);
        // Near maps to depth 1, far to 0.
        EXPECT_NEAR(camera.project(Vector(1, 0, 0)).z, 1, 1e-5f);
        EXPECT_NEAR(camera.project(Vector(100, 0, 0)).z, 0, 1e-5f);
        for (const Vector& pixel : {Vector(0, 0, 1), Vector(320, 240, 0), Vector(17, 200, 0.5f), Vector(300, 3, 0.9f)}) {
            expectPoint(camera.project(camera.unproject(pixel)), pixel, 2e-3f);
        }
        // Moved and turned, the round trip still holds.
        camera.setPosition(Vector(5, -3, 2));
        camera.lookAt(Vector(0, 0, 0), Vector(0, 0, 1));
        expectPoint(camera.project(Vector(0, 0, 0)), Vector(160, 120, camera.project(Vector(0, 0, 0)).z));
        expectPoint(camera.project(camera.unproject(Vector(40, 60, 0.5f))), Vector(40, 60, 0.5f), 2e-3f);
    }

    // Zoom 2 covers twice the width and height; near and far stay.
    Camera camera(&scene);
    camera.setFrustum(bounds(-1, 10, -1, 1, 1, 1));
    const float edge = camera.project(Vector(5, -1, 0)).x;
    camera.setZoom(2);
    EXPECT_NEAR(camera.project(Vector(5, -2, 0)).x, edge, 1e-3f);
    EXPECT_NEAR(camera.project(Vector(10, 0, 0)).z, 0, 1e-5f);
    // Flipping the kind takes effect at the next zoom.
    const float before = camera.project(Vector(5, 0, 1)).y;
    camera.setPerspective(true);
    EXPECT_EQ(camera.project(Vector(5, 0, 1)).y, before);
    camera.setZoom(2);
    EXPECT_NE(camera.project(Vector(5, 0, 1)).y, before);
}

// Full screen at a resolution below the desktop's draws the picture at that resolution and
// stretches it over the window: projections are in the picture's pixels, as the GUI and the
// pointer are, not the window's.
TEST_F(Cameras, FullScreenBelowTheDesktopProjectsIntoThePicturesPixels)
{
    harness.getDisplay().setDisplayMode(ferun::video::Display::fullScreen, ferun::video::Display::Resolution(160, 100));
    ASSERT_NE(harness.getDisplay().getFramebufferSize().x, 160.0f);
    Camera camera(&scene);
    camera.setFrustum(bounds(-1, 100, -2, 1, 2, 1));
    expectPoint(camera.project(Vector(10, 0, 0)), Vector(80, 50, camera.project(Vector(10, 0, 0)).z));
    expectPoint(camera.project(camera.unproject(Vector(150, 90, 0.5f))), Vector(150, 90, 0.5f), 2e-3f);
}

TEST_F(Cameras, FrustumEnclosesTheViewVolume)
{
    Camera camera(&scene);
    camera.setFrustum(bounds(-1, 10, -2, 1, 2, 1));
    ferun::scene::Frustum frustum;
    frustum.update(camera);
    const auto& corners = frustum.getCorners();
    ASSERT_EQ(corners.size(), 8u);
    // Near plane at x = 1, far plane at x = 10; the display's top-left is left and up.
    expectPoint(corners[0], Vector(1, 2, 1));
    expectPoint(corners[2], Vector(1, -2, -1));
    expectPoint(corners[6], Vector(10, -2, -1));
    expectPoint(frustum.getBounds().getMin(), Vector(1, -2, -1));
    expectPoint(frustum.getBounds().getMax(), Vector(10, 2, 1));
    // Centres and unit normals of the six faces, left, right, bottom, top, near, far.
    expectPoint(frustum.getCenters()[0], Vector(5.5f, 2, 0));
    expectPoint(frustum.getCenters()[4], Vector(1, 0, 0));
    expectPoint(frustum.getCenters()[5], Vector(10, 0, 0));
    for (const Vector& normal : frustum.getNormals()) {
        EXPECT_NEAR(normal.getLength(), 1, 1e-5f);
    }
    EXPECT_NEAR(std::abs(frustum.getNormals()[4].x), 1, 1e-5f);
    EXPECT_NEAR(std::abs(frustum.getNormals()[0].y), 1, 1e-5f);
}

TEST_F(Cameras, LightKeepsItsPositionInTheCameraViewSpace)
{
    Camera camera(&scene);
    camera.setPosition(Vector(0, 0, 10));
    camera.lookAt(Vector(10, 0, 10), Vector(0, 0, 1));
    ferun::scene::PointLight light(&scene, Vector(20, 0, 10));
    EXPECT_EQ(light.getAmbient(), Vector(0.1f, 0.1f, 0.1f, 1));
    light.update(0);
    EXPECT_EQ(light.getViewPosition(), Vector(0, 0, 0, 1));
    light.setCamera(&camera);
    light.update(0);
    // Twenty ahead of the camera is 20 down the view's -z.
    expectPoint(light.getViewPosition(), Vector(0, 0, -20));
    // Without camera it keeps the last one.
    light.setCamera(nullptr);
    light.setPosition(Vector(0, 0, 0));
    light.update(0);
    expectPoint(light.getViewPosition(), Vector(0, 0, -20));
}
