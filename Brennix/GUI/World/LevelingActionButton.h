#pragma once

#include "Brennix/GUI/World/ActionButton.h"

namespace brennix::gui::world {

// A button of the selection panel while a unit spends its level-ups: the "LevelUp" action itself is the way
// back, every other action shows its next rank with the unit level that rank asks for, and a press raises the
// rank. The panel refreshes its buttons after the world has changed.
class LevelingActionButton : public ActionButton {
public:
    // The type name of the action that opens the leveling buttons and, among them, closes them.
    static constexpr const char* levelUpName = "LevelUp";

    using ActionButton::ActionButton;

    void refresh() override;

    using ActionButton::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

private:
    bool isBackButton() const;
    void refreshBack();
    void refreshRank();
};

} // namespace brennix::gui::world
