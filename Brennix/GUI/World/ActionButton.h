#pragma once

#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Ferun/GUI/ImageButton.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world::action {
class Action;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The square button of one action of a unit, city, building group, player or item: its icon,
// greyed while the action cannot be used, the turns of its cooldown as a number, and a tooltip
// that names the slot's key and why the action cannot be used now. A click hands the action to
// the selection controller, which decides what using it means. Without an action the button is
// an empty, half-transparent slot. The owning panel sets the action and the control, then calls
// refresh; the button owns neither the action nor anything of the world.
class ActionButton : public ferun::gui::ImageButton, public brennix::world::HintControl {
public:
    explicit ActionButton(GUI& gui);
    ~ActionButton() override;

    void onBlueprintBuilt() override;

    // Rebuilds the whole look from the action: icon, tooltip, textures, enabled state, cooldown.
    virtual void refresh();
    virtual void refreshHint();
    virtual void refreshIcon();

    using ferun::gui::ImageButton::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    // The key of the slot's control as the tooltip names it; empty without a control.
    std::string getBindingName(std::size_t index) const override;

    brennix::world::action::Action* getAction() const { return action; }
    void setAction(brennix::world::action::Action* value) { action = value; }

    // A panel's row of buttons: the one whose action has the name (none when no button has it),
    // and emptying the row. A button may be the one whose press led to the emptying, so each
    // leaves the tree now and is destroyed after the frame.
    static ActionButton* find(const std::vector<std::unique_ptr<ActionButton>>& buttons, const std::string& name);
    static void discardAll(std::vector<std::unique_ptr<ActionButton>>& buttons);

protected:
    WorldHUD& getWorldHUD() const { return worldHUD; }

private:
    brennix::world::action::Action* action = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
