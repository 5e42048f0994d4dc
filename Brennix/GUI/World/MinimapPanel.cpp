#include "Brennix/GUI/World/MinimapPanel.h"

#include "Brennix/Application.h"
#include "Brennix/GUI/GUI.h"
#include "Brennix/GUI/World/WorldHUD.h"
#include "Brennix/GUI/World/WorldScreen.h"
#include "Brennix/Scene/Minimap.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

namespace brennix::gui::world {

MinimapPanel::MinimapPanel(GUI& gui)
    : ferun::gui::Panel(gui, nullptr), gameGUI(gui), worldHUD(*gui.getWorldScreen()->getWorldHUD())
{
    worldHUD.assignRegisteredComponent(*this, "minimapPanel");
    registerComponent("image", image);
    applyOwnBlueprint(&gui.getBlueprintManager().get("World/MinimapPanel", true));
    setMovable(false);
}

MinimapPanel::~MinimapPanel() = default;

void MinimapPanel::onBlueprintBuilt()
{
    ferun::gui::Panel::onBlueprintBuilt();
    image->getListeners().add(*this);
}

brennix::scene::Minimap* MinimapPanel::findMinimap() const
{
    brennix::scene::Scene* scene = gameGUI.getApplication().getScene();
    return scene != nullptr ? scene->getMinimap() : nullptr;
}

void MinimapPanel::onMessage(const ferun::gui::ComponentPressedMessage& message)
{
    ferun::gui::Panel::onMessage(message);
    if (&message.component == image) {
        dragging = true;
        bringToFront();
    }
}

void MinimapPanel::onMessage(const ferun::gui::ComponentResizedMessage& message)
{
    if (&message.component != image) {
        return;
    }
    if (brennix::scene::Minimap* minimap = findMinimap()) {
        minimap->setSize(image->getSize());
    }
}

bool MinimapPanel::processInput()
{
    if (!dragging) {
        return ferun::gui::Panel::processInput();
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isButtonReleased(0)) {
        dragging = false;
    }
    const ferun::core::Vector& cursor = mouse.getCursorPosition();
    const ferun::core::Vector& position = image->getPosition();
    const ferun::core::Vector& size = image->getSize();
    if (size.x > 0 && size.y > 0) {
        if (brennix::scene::Minimap* minimap = findMinimap()) {
            minimap->pick(ferun::core::Vector((cursor.x - position.x) / size.x, (cursor.y - position.y) / size.y, 0, 1));
        }
    }
    return true;
}

} // namespace brennix::gui::world
