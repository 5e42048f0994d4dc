#pragma once

#include "Brennix/World/Message/WorldListener.h"
#include "Brennix/World/PlayerListener.h"
#include "Ferun/Distribution/Steam/MatchmakingListener.h"
#include "Ferun/GUI/ComponentListener.h"

#include <thread>

namespace ferun::distribution {
class Distribution;
}
namespace ferun::gui {
class Component;
}
namespace brennix::world {
class World;
}

namespace brennix::gui {

// What the store platform's friends see of this player: in the menus, in a game's lobby or in a
// game (with faction, name and turn), and the lobby group with its size. It follows the menu
// screen and the lobby, the world, its players and the platform's lobbies, and hands key and
// value pairs to the distribution object, which drops them unless the platform runs. A state
// change clears the whole presence first.
class RichPresenceController : public ferun::gui::ComponentListener,
                               public ferun::distribution::steam::MatchmakingListener,
                               public brennix::world::PlayerListener,
                               public brennix::world::WorldListener {
public:
    // The menu screen and the lobby may be absent (data without them); then their messages
    // never come.
    RichPresenceController(brennix::world::World& world, ferun::distribution::Distribution& distribution,
                           ferun::gui::Component* menuScreen, ferun::gui::Component* lobbyHUD);
    ~RichPresenceController() override;

    using ferun::gui::ComponentListener::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    using ferun::distribution::steam::MatchmakingListener::onMessage;
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyLeftMessage& message) override;
    void onMessage(const ferun::distribution::steam::MatchmakingLobbyJoinedMessage& message) override;
    using brennix::world::PlayerListener::onMessage;
    void onMessage(const brennix::world::PlayerAddedMessage& message) override;
    void onMessage(const brennix::world::PlayerRemovedMessage& message) override;
    void onMessage(const brennix::world::PlayerUpdatedMessage& message) override;
    using brennix::world::WorldListener::onMessage;
    void onMessage(const brennix::world::WorldParametersUpdatedMessage& message) override;
    void onMessage(const brennix::world::WorldCreatedMessage& message) override;

    void setInMenus();
    void setInLobby();
    void setInGame();
    void setGroupSize();
    void setTurn();

private:
    // The scene's build re-sends the world's creation messages on its own thread: the
    // platform is only called from the main thread, where its callbacks run.
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }

    std::thread::id mainThread = std::this_thread::get_id();
    brennix::world::World& world;
    ferun::distribution::Distribution& distribution;
    ferun::gui::Component* menuScreen;
    ferun::gui::Component* lobbyHUD;
};

} // namespace brennix::gui
