#include "Brennix/GUI/World/MouseEdgeScrollController.h"

#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Video.h"

namespace brennix::gui::world {

MouseEdgeScrollController::MouseEdgeScrollController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGUI()), worldScreen(worldScreen)
{
    setName("mouseEdgeScrollController");
    setForceHandle(true);
    setStayOnTop(true);
}

MouseEdgeScrollController::~MouseEdgeScrollController() = default;

bool MouseEdgeScrollController::processInput()
{
    const ferun::video::Display& display = getVideo().getDisplay();
    const WorldHUD* hud = worldScreen.getWorldHUD();
    scene::Scene* scene = worldScreen.getScene();
    // In a window the cursor leaves it at the edges instead.
    if (display.getMode() != ferun::video::Display::fullScreen || hud == nullptr || !hud->isShown() ||
        scene == nullptr || !scene->isSetUp()) {
        return false;
    }
    const ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.getMovement() == ferun::core::Vector(0, 0, 0, 1)) {
        return false;
    }
    const ferun::core::Vector& cursor = mouse.getRawPosition();
    const ferun::video::Display::Resolution& size = display.getViewportSize();
    scene::CameraManager::ScrollInputs& edges = scene->getCameraManager().getEdgeInputs();
    edges.left = cursor.x < edge ? 1.0 : 0.0;
    edges.up = cursor.y < edge ? 1.0 : 0.0;
    edges.right = cursor.x >= size.x - edge ? 1.0 : 0.0;
    edges.down = cursor.y >= size.y - edge ? 1.0 : 0.0;
    return false;
}

} // namespace brennix::gui::world
