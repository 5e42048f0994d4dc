#include "Brennix/GUI/World/ZoomController.h"

#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>

namespace brennix::gui::world {

ZoomController::ZoomController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGUI()), worldScreen(worldScreen)
{
    setName("zoomController");
    setForceHandle(true);
}

ZoomController::~ZoomController() = default;

bool ZoomController::processInput()
{
    const ferun::input::Mouse& mouse = getInput().getMouse();
    scene::Scene* scene = worldScreen.getScene();
    if (!mouse.isScrolled() || scene == nullptr || !scene->isSetUp()) {
        return false;
    }
    scene::CameraManager& camera = scene->getCameraManager();
    const double zoom = camera.getTargetZoom() - step * mouse.getScroll().y;
    camera.setTargetZoom(std::clamp(zoom, nearest, farthest));
    return true;
}

} // namespace brennix::gui::world
