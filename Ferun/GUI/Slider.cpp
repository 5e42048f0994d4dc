#include "Ferun/GUI/Slider.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Color.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Button.h"
#include "Ferun/GUI/ComponentMessage.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/GUI/ProgressBar.h"
#include "Ferun/Input/Input.h"
#include "Ferun/Input/Mouse.h"

#include <algorithm>
#include <cmath>

namespace ferun::gui {

namespace {

// The value in whole steps of the given size, half away from zero.
double snap(double value, double step) { return std::round((1 / step) * value) / (1 / step); }

} // namespace

Slider::Slider(GUI& gui) : Slider(gui, gui.getBlueprintManager().find("Slider")) {}

Slider::Slider(GUI& gui, ferun::core::Blueprint* blueprint) : Container(gui)
{
    registerComponent("downButton", downButton);
    registerComponent("progressBar", progressBar);
    registerComponent("upButton", upButton);
    if (blueprint != nullptr) {
        setBlueprint(blueprint);
    }
}

Slider::~Slider() = default;

void Slider::deserializeNode(const Node& node)
{
    const std::string& key = getNodeName(node);
    const std::string& value = getNodeText(node);
    if (key == "percentageDelta") {
        const double step = ferun::core::toDouble(value);
        // Steps snap by dividing by the step: none, or one that is no number, has no steps.
        if (!(step > 0) || !std::isfinite(step)) {
            FERUN_THROW("Invalid percentage delta \"" + value + "\".");
        }
        percentageDelta = step;
    } else if (key == "valueAffix") {
        valueAffix = value;
        updateLabel();
    } else if (key == "valueFactor") {
        const double factor = ferun::core::toDouble(value);
        // The step is the factor's inverse: a factor of 0 would make it infinite.
        if (!(factor > 0) || !std::isfinite(factor)) {
            FERUN_THROW("Invalid value factor \"" + value + "\".");
        }
        valueFactor = factor;
        percentageDelta = 1 / factor;
        updateLabel();
    } else if (!deserializeMemberNode(node, progressBar)) {
        Container::deserializeNode(node);
    }
}

void Slider::onBlueprintBuilt()
{
    Container::onBlueprintBuilt();
    if (enabled) {
        progressBar->setProgressInstantly(std::round(0.5 / percentageDelta) / (1 / percentageDelta));
        updateLabel();
    }
    downButton->Component::getListeners().add(*this);
    progressBar->Component::getListeners().add(*this);
    upButton->Component::getListeners().add(*this);
}

double Slider::getValue() const { return progressBar != nullptr ? progressBar->getShownProgress() : 0; }

void Slider::setValue(double value, bool notify)
{
    if (!enabled) {
        return;
    }
    progressBar->setProgressInstantly(snap(value, percentageDelta));
    updateLabel();
    if (notify) {
        getSliderListeners().send(SliderSlidedMessage(*this));
    }
}

void Slider::updateLabel()
{
    if (progressBar == nullptr || progressBar->getLabel() == nullptr) {
        return;
    }
    const std::string text =
        ferun::core::toString(std::round(progressBar->getShownProgress() * valueFactor)) + valueAffix;
    progressBar->getLabel()->setCaption(ferun::core::UTF32String(text));
}

void Slider::setEnabled(bool value)
{
    if (progressBar != nullptr && progressBar->getLabel() != nullptr) {
        progressBar->getLabel()->setColor(value ? ferun::core::Color(1, 1, 1, 1)
                                                : ferun::core::Color(getCore(), "GUI/Gray"));
    }
    if (downButton != nullptr) {
        downButton->setEnabled(value);
    }
    if (upButton != nullptr) {
        upButton->setEnabled(value);
    }
    enabled = value;
}

void Slider::setHintComponent(Component* component)
{
    Component::setHintComponent(component);
    for (Component* part : {static_cast<Component*>(progressBar), static_cast<Component*>(downButton),
                            static_cast<Component*>(upButton)}) {
        if (part != nullptr) {
            part->setHintComponent(component);
        }
    }
}

void Slider::followCursor()
{
    const Image* bar = progressBar->getBar();
    const float start = bar != nullptr ? bar->getPosition().x : progressBar->getPosition().x;
    const float length = (start + progressBar->getSize().x - 4) - start;
    if (length <= 0) {
        return;
    }
    const float distance = std::clamp(getInput().getMouse().getCursorPosition().x - start, 0.0f, length);
    setValue(static_cast<double>(distance) / static_cast<double>(length), true);
}

void Slider::onMessage(const ComponentPressedMessage& message)
{
    if (&message.component != progressBar) {
        return;
    }
    dragging = true;
    followCursor();
    bringToFront();
}

void Slider::onMessage(const ComponentClickedMessage& message)
{
    const double value = getValue();
    if (&message.component == downButton) {
        if (value > 0) {
            setValue(value - percentageDelta, true);
        }
    } else if (&message.component == upButton) {
        if (value < 1) {
            setValue(value + percentageDelta, true);
        }
    }
}

bool Slider::processInput()
{
    if (!dragging) {
        return Container::processInput();
    }
    ferun::input::Mouse& mouse = getInput().getMouse();
    if (mouse.isButtonReleased(0)) {
        dragging = false;
    } else {
        const ferun::core::Vector& movement = mouse.getMovement();
        if (movement.x != 0 || movement.y != 0) {
            followCursor();
        }
    }
    Container::processInput();
    return true;
}

} // namespace ferun::gui
