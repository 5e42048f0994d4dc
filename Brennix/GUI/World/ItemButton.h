#pragma once

#include "Brennix/GUI/World/ActionButton.h"

namespace brennix::world {
class Item;
}

namespace brennix::gui::world {

// The action button of one carried item: the item's first action is the button's, the tooltip
// is the item's own with the reason its action cannot be used, the icon the item type's. The
// button holds neither the item nor its action.
class ItemButton : public ActionButton {
public:
    explicit ItemButton(GUI& gui);
    ~ItemButton() override;

    void refreshHint() override;
    void refreshIcon() override;

    using ActionButton::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;

    brennix::world::Item* getItem() const { return item; }
    // The item (none for an empty slot) and its first action, if it has one.
    void setItem(brennix::world::Item* next);

private:
    brennix::world::Item* item = nullptr;
};

} // namespace brennix::gui::world
