#pragma once

#include "Ferun/GUI/Container.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ferun::gui {
class Button;
class Label;
} // namespace ferun::gui
namespace ferun::input {
class Binding;
class Control;
} // namespace ferun::input

namespace brennix::gui {

class SettingsHUD;

// One row of the settings screen's controls page: an action's name and a button per binding.
// A click captures the next key or mouse button in place of that binding (on the empty button,
// as a new one), a middle click captures one more, a right click removes the binding at once.
// An input taken from another action is taken away from it, and the player is told. Every
// change is written to the action's configuration key at once; the file waits for the screen's OK.
class ControlContainer : public ferun::gui::Container {
public:
    explicit ControlContainer(SettingsHUD& screen);
    ~ControlContainer() override;

    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentRightPressedMessage& message) override;
    void onMessage(const ferun::gui::ComponentMiddlePressedMessage& message) override;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // Set by the screen right after construction, never changed.
    void setControl(ferun::input::Control& next) { control = &next; }
    ferun::input::Control* getControl() const { return control; }
    // The buttons and the label again from the control: one button per binding, or one empty
    // button for an action without any.
    void refresh();
    // The capture steps for the input event being dispatched; each waits (false) until a key
    // that is no modifier is pressed, any key is released or a mouse button is pressed.
    bool addBinding();
    bool changeBinding(std::uint32_t index);
    // Takes the event's input from the first other action that holds it (this one included),
    // unless this action shares its inputs; that action is saved, its row refreshed and the
    // player warned.
    void unbindInput();

    const std::vector<std::unique_ptr<ferun::gui::Button>>& getBindingButtons() const { return bindingButtons; }
    ferun::gui::Label* getLabel() const { return label; }

private:
    void createBindingButton(const std::string& caption);
    // Index of the button that sent a message, or -1.
    std::int32_t findButton(const ferun::gui::Component& component) const;
    void startCapture(std::int32_t index, bool adding);
    // Whether the event being dispatched completes a capture.
    bool isCaptureEvent() const;
    void finishCapture();

    std::vector<std::unique_ptr<ferun::gui::Button>> bindingButtons;
    ferun::gui::Container* bindingButtonsContainer = nullptr;
    ferun::input::Control* control = nullptr;
    ferun::gui::Label* label = nullptr;
    SettingsHUD& screen;
};

} // namespace brennix::gui
