#include "Brennix/GUI/World/KeyboardScrollController.h"

#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Control.h"
#include "Ferun/Input/ControlManager.h"
#include "Ferun/Input/Input.h"

namespace brennix::gui::world {

KeyboardScrollController::KeyboardScrollController(WorldScreen& worldScreen)
    : ferun::gui::Component(worldScreen.getGUI()), worldScreen(worldScreen)
{
    setName("keyboardScrollController");
    setForceHandle(true);
    ferun::input::ControlManager& controls = getInput().getControlManager();
    scrollDown = controls.find("Controls/ScrollDown");
    scrollLeft = controls.find("Controls/ScrollLeft");
    scrollRight = controls.find("Controls/ScrollRight");
    scrollUp = controls.find("Controls/ScrollUp");
}

KeyboardScrollController::~KeyboardScrollController() = default;

bool KeyboardScrollController::processInput()
{
    scene::Scene* scene = worldScreen.getScene();
    if (scene == nullptr || !scene->isSetUp()) {
        return false;
    }
    scene::CameraManager& camera = scene->getCameraManager();
    const WorldHUD* hud = worldScreen.getWorldHUD();
    if (hud == nullptr || !hud->isShown()) {
        camera.clearScrollInputs();
        return false;
    }
    scene::CameraManager::ScrollInputs& keys = camera.getKeyInputs();
    // Presses before releases, each the first that fired: a press and a release of two keys in
    // one event cannot happen, a key held with another is kept.
    const std::pair<ferun::input::Control*, double*> inputs[] = {
        {scrollDown, &keys.down}, {scrollLeft, &keys.left}, {scrollRight, &keys.right}, {scrollUp, &keys.up}};
    for (const auto& [control, input] : inputs) {
        if (control != nullptr && control->isPressed()) {
            *input = 1.0;
            return true;
        }
    }
    for (const auto& [control, input] : inputs) {
        if (control != nullptr && control->isReleased()) {
            *input = 0.0;
            return true;
        }
    }
    return false;
}

} // namespace brennix::gui::world
