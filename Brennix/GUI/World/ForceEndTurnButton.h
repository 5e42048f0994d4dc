#pragma once

#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/WorldListener.h"
#include "Ferun/GUI/ImageButton.h"

namespace brennix::world {
class World;
}
namespace brennix::gui {
class GUI;
}

namespace brennix::gui::world {

class WorldHUD;

// Ends the controlled player's turn at once, whatever is left to do.
class ForceEndTurnButton : public ferun::gui::ImageButton,
                           public brennix::world::PlayerListener,
                           public brennix::world::WorldListener {
public:
    explicit ForceEndTurnButton(GUI& gui);
    ~ForceEndTurnButton() override;

    using ferun::gui::ImageButton::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;
    void onMessage(const brennix::world::TurnStartedMessage& message) override;
    void onMessage(const brennix::world::TurnEndedMessage& message) override;

    void refresh() override;

private:
    brennix::world::World& world;
    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
