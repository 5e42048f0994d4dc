#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/City/BuildingGroupListener.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/GUI/ComponentListener.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ferun::gui {
class Component;
}
namespace brennix::scene {
class Scene;
}
namespace brennix::world {
class Tile;
class World;
} // namespace brennix::world

namespace brennix::gui {

class GUI;
namespace world {
class Overlay;
}

// Log lines for a program that plays the game through its window and reads what happened from
// the log (the command-line option "playReport"): the screens as they show, the world's checksum
// each time the world and the camera have come to rest, where the controlled player's units and
// cities can be clicked then (display pixels of the window: a unit on its tile, a city on its
// banner, a production on its button in the selected city's buildings panel), and the
// selections, orders and productions that the clicks lead to. It reads and never changes the
// game. Main thread only.
//
//   Shown <screen>.
//   World checksum at turn <turn>.<group>: <crc>
//   Unit <id> on tile <id> at <x>,<y>[ moves to tile <id> at <x>,<y>].
//   City <id> on tile <id> at <x>,<y>.         (the middle of its banner)
//   Hovering tile <id>.                         (the tile a click would reach)
//   Selected unit <id>. / Selected city <id>.
//   Unit <id> begins <action>[ to tile <id>].   (units of human players)
//   City <id> queues <action>.                  (cities of human players)
//   Building group <id> offers <action> at <x>,<y>.   (the selected city's buildings panel)
//   Building group <id> works on <action>[, turns to go: <n>].   (its current order, as shown there)
//   Building group <id> of city <id> begins <action>.   (queued orders of human players)
//   Own turn ended. / Own turn open.            (the controlled player's turn, as it changes)
class PlayReport : public ferun::gui::ComponentListener,
                   public world::SelectionControllerListener,
                   public brennix::world::UnitListener,
                   public brennix::world::CityListener,
                   public brennix::world::BuildingGroupListener {
public:
    // The screens are made: the report listens to them from here on.
    explicit PlayReport(GUI& gui);
    ~PlayReport() override;
    PlayReport(const PlayReport&) = delete;
    PlayReport& operator=(const PlayReport&) = delete;

    // Once a frame, after the world's update. The world's bytes are looked at twice a second.
    void update();

    // A display point over the tile that a click reaches the map through: the tile's centre, or
    // the nearest point around it whose cursor ray ends on the tile and that no shown panel or
    // overlay widget of the world screen covers. Empty when there is none.
    static std::optional<ferun::core::Vector> findClickPoint(GUI& gui, scene::Scene& scene,
                                                              const brennix::world::Tile& tile);

    // Whether a shown widget of the map's overlay layers (unit panels, city banners, ...) lies over
    // the point in GUI units: a click there goes to the widget, not to the map.
    static bool isUnderOverlayWidget(const world::Overlay& overlay, const ferun::core::Vector& point);
    // A point of a city's banner in GUI units that a click reaches it through: the unit overlays
    // lie above the banners and take a click first (a city's headquarters stands under its
    // banner), so the first point from the banner's middle outwards that none of them covers, or
    // the middle when they cover it all.
    static ferun::core::Vector findBannerPoint(const world::Overlay& overlay, const ferun::gui::Component& banner);
    // The middle of a button of a list's row in GUI units when a click there reaches the button:
    // inside the list's view and under no other part of the GUI (a panel, a tip). Empty otherwise.
    static std::optional<ferun::core::Vector> findListButtonPoint(const GUI& gui, const ferun::gui::Component& list,
                                                                   const ferun::gui::Component& button);
    // Whether a click on the point would be taken by the component or a part of it.
    static bool takesClick(const ferun::gui::Component& component, const ferun::core::Vector& point);
    // Whether a unit's overlay, which lies above the city banners, covers the point.
    static bool isUnderUnitOverlay(const world::Overlay& overlay, const ferun::core::Vector& point);

    using ferun::gui::ComponentListener::onMessage;
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    using world::SelectionControllerListener::onMessage;
    void onMessage(const world::UnitSelectedMessage& message) override;
    void onMessage(const world::CitySelectedMessage& message) override;
    void onMessage(const world::NothingSelectedMessage& message) override;
    void onMessage(const world::TileHoveredMessage& message) override;
    using brennix::world::UnitListener::onMessage;
    void onMessage(const brennix::world::UnitOrderBegunMessage& message) override;
    using brennix::world::CityListener::onMessage;
    void onMessage(const brennix::world::CityOrderEnqueuedMessage& message) override;
    using brennix::world::BuildingGroupListener::onMessage;
    void onMessage(const brennix::world::BuildingGroupOrderBegunMessage& message) override;

private:
    // What a rest is judged by: the world's bytes and the camera.
    struct State {
        std::uint32_t checksum = 0;
        std::uint32_t turn = 0;
        std::int32_t group = 0;
        double lookAtX = 0;
        double lookAtY = 0;
        double zoom = 0;
        // What is selected: the panels that show it change what a click on the map reaches.
        const void* selected = nullptr;
        // Whether a report of the turn's news covers the map.
        bool reportShown = false;
        // Whether the selected city's buildings panel is shown, its show effect over: its
        // productions are told only then.
        bool buildingsShown = false;
        bool operator==(const State&) const = default;
    };

    std::optional<State> sample() const;
    void logPositions() const;
    // The selected city's productions on their buttons and the orders under way, as its
    // buildings panel shows them.
    void logProductions() const;
    // Why the world is not at rest: what keeps it busy, or what changed between two samples.
    std::string describeUnrest(const std::optional<State>& state) const;

    GUI& gui;
    brennix::world::World& world;
    // The screens listened to, with the names their lines give.
    std::map<const ferun::gui::Component*, std::string> screens;
    std::vector<ferun::gui::Component*> listened;
    std::chrono::steady_clock::time_point nextSample;
    std::optional<State> lastSample;
    std::optional<State> lastLogged;
    std::optional<bool> turnEnded;
    // Since when a loaded game has had no rest (or since its reason was last looked at), and the
    // reason said last.
    std::optional<std::chrono::steady_clock::time_point> unrestSince;
    std::string unrestReason;
};

} // namespace brennix::gui
