#include "Ferun/GUI/ImageButton.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"

namespace ferun::gui {

ImageButton::ImageButton(GUI& gui) : ImageButton(gui, gui.getBlueprintManager().find("ImageButton")) {}

ImageButton::ImageButton(GUI& gui, ferun::core::Blueprint* blueprint) : ImageButton(gui, WithoutBlueprint{})
{
    applyOwnBlueprint(blueprint);
}

ImageButton::ImageButton(GUI& gui, WithoutBlueprint) : Button(gui, nullptr)
{
    registerComponent("image", image);
}

ImageButton::~ImageButton() = default;

void ImageButton::deserializeNode(const Node& node)
{
    if (!deserializeMemberNode(node, image)) {
        Button::deserializeNode(node);
    }
}

void ImageButton::onRepositioned()
{
    if (image != nullptr) {
        image->alignInParent(ferun::core::Alignment::MiddleCenter);
    }
    Button::onRepositioned();
}

void ImageButton::setPressed(bool value, bool notify)
{
    if (!isEnabled()) {
        return;
    }
    if (image != nullptr && value != isPressed()) {
        image->move(value ? ferun::core::Vector(1, 1, 0, 1) : ferun::core::Vector(-1, -1, 0, 1));
    }
    Button::setPressed(value, notify);
}

void ImageButton::placeLabelOverImage(ferun::core::Alignment alignment)
{
    Label* label = getLabel();
    if (label == nullptr) {
        return;
    }
    if (label->getParent() != this) {
        addChild(*label);
        label->setPreferredSize(ferun::core::Vector(fillParent, fillParent, 0, 1));
    }
    label->alignment = alignment;
}

void ImageButton::setEnabled(bool value)
{
    if (value == isEnabled()) {
        return;
    }
    Button::setEnabled(value);
    if (image == nullptr) {
        return;
    }
    if (value) {
        image->setColor(savedImageColor);
    } else {
        savedImageColor = image->getColor();
        image->setColor(ferun::core::Color(getCore(), "GUI/Gray"));
    }
}

} // namespace ferun::gui
