#include "Brennix/GUI/World/MouseDragScrollController.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <cmath>

namespace brennix::gui::world {

using ferun::core::Vector;

MouseDragScrollController::MouseDragScrollController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGUI()), worldScreen(worldScreen)
{
    setName("mouseDragScrollController");
    setPreferredSize(Vector(fillParent, fillParent, 0, 1));
}

MouseDragScrollController::~MouseDragScrollController() = default;

Vector MouseDragScrollController::pointUnderCursor() const
{
    scene::ScreenProjection& projection = worldScreen.getScene()->getScreenProjection();
    projection.update(getInput().getMouse().getRawPosition());
    return projection.getPointAtHeight(0);
}

bool MouseDragScrollController::processInput()
{
    scene::Scene* scene = worldScreen.getScene();
    if (scene == nullptr || !scene->isSetUp()) {
        return false;
    }
    const ferun::input::Mouse& mouse = getInput().getMouse();
    scene::CameraManager& camera = scene->getCameraManager();
    if (mouse.isAnyButtonPressed()) {
        camera.setButtonDown(true);
    } else if (mouse.isAnyButtonReleased()) {
        camera.setButtonDown(false);
    }
    WorldHUD* hud = worldScreen.getWorldHUD();
    if (!dragging) {
        if (mouse.isButtonPressed(0)) {
            dragStart = pointUnderCursor();
            dragging = true;
            dragDistance = 0;
            if (hud != nullptr) {
                hud->setInteractive(false);
            }
        }
        return false;
    }
    if (!mouse.isMouseEvent()) {
        return false;
    }
    if (mouse.isButtonReleased(0)) {
        dragging = false;
        if (hud != nullptr) {
            hud->setInteractive(true);
        }
        if (dragDistance > clickDistance) {
            // The release ends the drag, not a click on the map.
            worldScreen.getSelectionController().setPressed(false, false);
        }
    } else if (!(mouse.getMovement() == Vector(0, 0, 0, 1))) {
        const Vector& movement = mouse.getMovement();
        dragDistance += std::hypot(movement.x, movement.y, movement.z);
        const Vector point = pointUnderCursor();
        const Vector& target = camera.getDestination();
        camera.moveTo(Vector(target.x - (point.x - dragStart.x), target.y - (point.y - dragStart.y),
                             target.z - (point.z - dragStart.z), target.w),
                      0.04);
    }
    return dragDistance > clickDistance;
}

} // namespace brennix::gui::world
