#include "Ferun/GUI/Button.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/Surface.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/Video.h"

namespace ferun::gui {

Button::Button(GUI& gui) : Button(gui, gui.getBlueprintManager().find("Button")) {}

Button::Button(GUI& gui, ferun::core::Blueprint* blueprint) : ContentContainer(gui, WithoutBlueprint{})
{
    registerComponent("label", label);
    applyOwnBlueprint(blueprint);
}

Button::~Button() = default;

void Button::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "enabled") {
        setEnabled(ferun::core::toBool(value));
    } else if (deserializeMemberNode(node, label)) {
    } else if (key == "pressedColor") {
        pressedColor = ferun::core::Color(getCore(), value);
    } else if (key == "pressedTexture") {
        pressedTexture = &getVideo().getTextureManager().get(value, true);
    } else if (key == "unpressedColor") {
        unpressedColor = ferun::core::Color(getCore(), value);
        if (surface != nullptr) {
            surface->setColor(unpressedColor);
        }
    } else if (key == "unpressedTexture") {
        setTexture(&getVideo().getTextureManager().get(value, true));
    } else {
        ContentContainer::deserializeNode(node);
    }
}

void Button::setEnabled(bool value)
{
    if (value) {
        if (label != nullptr) {
            label->setColor(ferun::core::Color(1, 1, 1, 1));
        }
        if (isHovered()) {
            setHighlighted(true);
        }
    } else {
        if (label != nullptr) {
            label->setColor(ferun::core::Color(getCore(), "GUI/Disabled"));
        }
        setHighlighted(false);
    }
    enabled = value;
}

void Button::setHovered(bool value)
{
    setHighlighted(value && enabled);
    Component::setHovered(value);
}

void Button::setPressed(bool value, bool notify)
{
    if (!enabled) {
        return;
    }
    if (value) {
        if (surface != nullptr) {
            surface->setTexture(pressedTexture);
            surface->setColor(pressedColor);
        }
        if (!isPressed() && label != nullptr) {
            label->move(ferun::core::Vector(1, 1, 0, 1));
        }
    } else {
        if (surface != nullptr) {
            surface->setTexture(unpressedTexture);
            surface->setColor(unpressedColor);
        }
        if (isPressed() && label != nullptr) {
            label->move(ferun::core::Vector(-1, -1, 0, 1));
        }
    }
    Component::setPressed(value, notify);
}

void Button::setTexture(ferun::video::Texture* texture)
{
    unpressedTexture = texture;
    if (surface != nullptr) {
        surface->setTexture(texture);
    }
}

} // namespace ferun::gui
