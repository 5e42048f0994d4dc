#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/GUI/Container.h"

namespace ferun::gui {
class Button;
class Image;
class ImageButton;
} // namespace ferun::gui
namespace brennix::world {
class Player;
class World;
} // namespace brennix::world

namespace brennix::gui {

class GUI;

// The status marks of one lobby seat: the host's mark, the latency with the measured ping, the
// ready mark, a button that removes the player and one that switches a local seat between a
// player at this machine and a computer player. Only the host of a network game kicks; in a
// local game every other seat can go. The row that holds it names its player; the container
// drops the player when it is removed or the world goes.
class PlayerStatusContainer : public ferun::gui::Container,
                              public brennix::world::PlayerListener,
                              public brennix::world::WorldListener {
public:
    explicit PlayerStatusContainer(GUI& gui);
    ~PlayerStatusContainer() override;

    void onBlueprintBuilt() override;
    using ferun::gui::Container::onMessage;
    void onMessage(const ferun::gui::ComponentClickedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerPingUpdatedMessage& message) override;
    void onMessage(const brennix::world::PlayerRemovedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;
    void onMessage(const brennix::world::WorldDestroyedMessage& message) override;

    // Shows the player's marks and buttons; null shows nothing.
    void setPlayer(brennix::world::Player* next);
    void refreshLatency();
    // Closes the player's connection, if it has one, then takes the seat out of the game.
    void kick();
    // A human seat becomes a computer player and back.
    void toggleHotseat();
    // The seat at this machine named for a player alone is numbered while players take turns
    // at the machine, and named for one player again when they no longer do.
    void renameControlledSeat();

    brennix::world::Player* getPlayer() const { return player; }
    ferun::gui::Image* getHostImage() const { return hostImage; }
    ferun::gui::Button* getKickButton() const { return kickButton; }
    ferun::gui::Image* getLatencyImage() const { return latencyImage; }
    ferun::gui::Image* getReadyImage() const { return readyImage; }
    ferun::gui::ImageButton* getToggleHotseatButton() const { return toggleHotseatButton; }

private:
    GUI& gameGUI;
    ferun::gui::Image* hostImage = nullptr;
    ferun::gui::Button* kickButton = nullptr;
    ferun::gui::Image* latencyImage = nullptr;
    brennix::world::Player* player = nullptr;
    ferun::gui::Image* readyImage = nullptr;
    ferun::gui::ImageButton* toggleHotseatButton = nullptr;
    // Outlives the GUI, whose deletion queue may hold the container to the end.
    brennix::world::World& world;
};

} // namespace brennix::gui
