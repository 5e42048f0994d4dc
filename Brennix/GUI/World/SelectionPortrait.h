#pragma once

#include "Ferun/GUI/Container.h"

namespace ferun::gui {
class Image;
class ImageButton;
} // namespace ferun::gui
namespace brennix::world {
class Actor;
class Order;
} // namespace brennix::world
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// The picture of the selected unit in the selection panel, and beside it a small button with the
// icon of the unit's next order, which cancels the unit's orders when pressed. The picture is
// the scene's portrait view of the unit (its blueprint shows the view's texture), with the
// unit's hint as its tooltip; a press on it brings the camera to the selection. The panel hands
// the unit over on each of its refreshes.
class SelectionPortrait : public ferun::gui::Container {
public:
    explicit SelectionPortrait(GUI& gui);
    ~SelectionPortrait() override;

    void onBlueprintBuilt() override;
    // The picture, its tooltip and the order button for the actor.
    void setActor(const brennix::world::Actor& actor);

    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    // The image's new size, or the GUI's after a change of its scale, is the portrait view's,
    // in the screen's pixels.
    void onMessage(const ferun::gui::ComponentResizedMessage& message) override;
    // The scene's portrait view takes the image's size times the GUI's scale.
    void resizePortrait();

    ferun::gui::Image* getImage() const { return image; }
    ferun::gui::ImageButton* getOrderButton() const { return orderButton; }
    // The order the button shows, or none.
    const brennix::world::Order* getCurrentOrder() const { return currentOrder; }

private:
    // The order button's press: the selected unit's orders go, when its player may act now.
    void cancelOrders();

    const brennix::world::Order* currentOrder = nullptr;
    ferun::gui::Image* image = nullptr;
    ferun::gui::ImageButton* orderButton = nullptr;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
