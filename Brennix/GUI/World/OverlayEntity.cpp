#include "Brennix/GUI/World/OverlayEntity.h"

#include "Brennix/GUI/World/SelectionController.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Scene.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"
#include "Ferun/Scene/Camera.h"

#include <cmath>

namespace brennix::gui::world {

Overlay::OverlayEntity::OverlayEntity(Overlay& overlay, std::uint32_t id)
    : ferun::gui::Container(overlay.getGUI()), ferun::core::Entity(id), overlay(overlay)
{
    setPreferredSize(ferun::core::Vector(width, height, 0, 1));
    setVisible(false, false, false);
}

Overlay::OverlayEntity::~OverlayEntity() = default;

void Overlay::OverlayEntity::update(double seconds)
{
    static_cast<void>(seconds);
    setVisible(isShown(), true, true);
    if (isVisible() || getEffectModel() != nullptr) {
        ferun::gui::Container& container = *getContainer();
        container.addChild(*this);
        container.setRearrangeRequired(false);
        updateScreenPosition();
    }
}

bool Overlay::OverlayEntity::processInput()
{
    if (overlay.getSelectionController().isSelectingTarget()) {
        return false;
    }
    // An overlay takes only the left button's press and release (a banner or a panel selects
    // what it shows). The cursor's moves, the wheel and the other buttons go on to the map under
    // it, so that the hovered tile and the right button's orders work over a panel as beside it;
    // its own buttons still see the moves, for their hints.
    ferun::input::Mouse& mouse = getInput().getMouse();
    const bool leftButton = (mouse.isAnyButtonPressed() || mouse.isAnyButtonReleased()) && mouse.isEventButton(0);
    if (mouse.isMouseEvent() && !leftButton) {
        ferun::gui::Container::processInput();
        return false;
    }
    return ferun::gui::Container::processInput();
}

ferun::core::Vector Overlay::OverlayEntity::lift(ferun::core::Vector point, bool raised)
{
    point.z += 32;
    if (raised) {
        // Along (0, 1, 1) normalised: both components are 1 / sqrt(2).
        const float step = height * static_cast<float>(1.0 / std::sqrt(2.0));
        point.y += step;
        point.z += step;
    } else {
        point.y -= height;
    }
    return point;
}

ferun::core::Vector Overlay::OverlayEntity::centerOnScreen(const ferun::core::Vector& screen, double scale,
                                                            const ferun::core::Vector& size, float offset)
{
    // Rounded once, after the offset: std::round takes halves away from zero.
    const auto place = [scale](float value, float extent, float shift) {
        return static_cast<float>(std::round(static_cast<double>(value) / scale - extent / 2.0 + shift));
    };
    return {place(screen.x, size.x, 0), place(screen.y, size.y, offset), place(screen.z, size.z, 0), screen.w};
}

void Overlay::OverlayEntity::placeAt(const ferun::core::Vector& point, bool onGround, bool raised, float offset)
{
    scene::Scene* scene = overlay.getScene();
    if (scene == nullptr) {
        return;
    }
    const ferun::core::Vector anchor = onGround ? scene->getGround().getPosition(point) : point;
    const ferun::core::Vector screen = scene->getSceneCamera().project(lift(anchor, raised));
    setPreferredPosition(centerOnScreen(screen, gui.getScale(), getSize(), offset));
    updatePosition();
}

} // namespace brennix::gui::world
