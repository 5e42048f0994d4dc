#include "Ferun/Scene/Camera.h"

#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

using ferun::core::Matrix;
using ferun::core::Vector;

namespace ferun::scene {

// The base built the transformations before the camera existed: the view follows now.
Camera::Camera(Scene* scene) : Component(scene) { updateView(); }

void Camera::setFrustum(const Bounds& value)
{
    frustum = value;
    updateProjection();
}

void Camera::setZoom(float value)
{
    zoom = value;
    updateProjection();
}

void Camera::updateProjection()
{
    const float left = zoom * frustum.left;
    const float right = zoom * frustum.right;
    const float bottom = zoom * frustum.bottom;
    const float top = zoom * frustum.top;
    projection = perspective != 0
        ? ferun::video::Renderer::getPerspectiveProjection(left, right, bottom, top, frustum.near, frustum.far)
        : ferun::video::Renderer::getOrthographicProjection(left, right, bottom, top, frustum.near, frustum.far);
    inverseProjection = projection.getInverse();
    // "view then projection": the projection is applied second.
    viewProjection = projection * view;
}

void Camera::updateTransformation()
{
    Component::updateTransformation();
    updateView();
}

void Camera::updateView()
{
    const Matrix& world = worldTransformation;
    const Vector eye(world[12], world[13], world[14], 1);
    const Vector forward(world[0], world[1], world[2], 0);
    const Vector up(world[8], world[9], world[10], 0);
    view = ferun::video::Renderer::getViewMatrix(eye, eye + forward, up);
    inverseView = view.getInverse();
    viewProjection = projection * view;
}

// The pixels of the picture the scene draws and the GUI and the pointer use: in full screen at
// a resolution below the desktop's these are fewer than the window's, and the picture is
// stretched over it.
Vector Camera::getDisplaySize() const { return getVideo().getDisplay().getViewportSize(); }

Vector Camera::project(const Vector& point) const
{
    Vector clip = (projection * view) * point;
    clip.x /= clip.w;
    clip.y /= clip.w;
    clip.z /= clip.w;
    clip.w = 1;
    const Vector size = getDisplaySize();
    return {(clip.x * 0.5f + 0.5f) * size.x, (clip.y * 0.5f + 0.5f) * size.y, clip.z, 1};
}

Vector Camera::unproject(const Vector& point) const
{
    const Vector size = getDisplaySize();
    return unprojectDevice(Vector(point.x / size.x * 2 - 1, point.y / size.y * 2 - 1, point.z, point.w));
}

Vector Camera::unprojectDevice(const Vector& device) const
{
    Vector world = (projection * view).getInverse() * device;
    world.x /= world.w;
    world.y /= world.w;
    world.z /= world.w;
    world.w = 1;
    return world;
}

void Camera::updateAudioListener() const
{
    ferun::audio::Audio* audio = getAudio();
    if (audio == nullptr) {
        return;
    }
    const Matrix& world = worldTransformation;
    Vector forward(world[0], world[1], world[2], 1);
    Vector up(world[8], world[9], world[10], 1);
    ferun::audio::Mixer& mixer = audio->getMixer();
    mixer.setListenerPosition(Vector(world[12], world[13], world[14], 1));
    mixer.setListenerOrientation(forward.normalize(), up.normalize());
    mixer.setListenerVelocity(velocity);
}

} // namespace ferun::scene
