#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/GUI/Container.h"
#include "Ferun/GUI/SliderListener.h"

#include <string>

namespace ferun::core {
class Blueprint;
}

namespace ferun::gui {

class Button;
class ProgressBar;

// A progress bar with a down and an up button: dragging on the bar or pressing the buttons
// sets the value in whole steps, the bar's label shows the value times a factor and an affix,
// and every change the player makes goes to the listeners.
class Slider : public Container, public ferun::core::Listenable<SliderListener> {
public:
    explicit Slider(GUI& gui);
    Slider(GUI& gui, ferun::core::Blueprint* blueprint);
    ~Slider() override;

    void deserializeNode(const Node& node) override;
    void onBlueprintBuilt() override;
    bool processInput() override;
    void setHintComponent(Component* component) override;
    void onMessage(const ComponentPressedMessage& message) override;
    void onMessage(const ComponentClickedMessage& message) override;
    using ComponentListener::onMessage;

    void setValue(double value, bool notify);
    double getValue() const;
    void setEnabled(bool value);
    void updateLabel();

    bool isEnabled() const { return enabled; }
    bool isDragging() const { return dragging; }
    double getPercentageDelta() const { return percentageDelta; }
    double getValueFactor() const { return valueFactor; }
    const std::string& getValueAffix() const { return valueAffix; }
    ferun::core::Listeners<SliderListener>& getSliderListeners()
    {
        return ferun::core::Listenable<SliderListener>::getListeners();
    }
    ferun::core::Listeners<ComponentListener>& getListeners() { return Component::getListeners(); }
    Button* getDownButton() const { return downButton; }
    Button* getUpButton() const { return upButton; }
    ProgressBar* getProgressBar() const { return progressBar; }

private:
    void followCursor();

    Button* downButton = nullptr;
    bool enabled = true;
    double percentageDelta = 0.01;
    ProgressBar* progressBar = nullptr;
    bool dragging = false;
    Button* upButton = nullptr;
    double valueFactor = 100;
    std::string valueAffix = "%";
};

} // namespace ferun::gui
