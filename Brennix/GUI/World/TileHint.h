#pragma once

#include "Brennix/GUI/World/SelectionControllerListener.h"
#include "Brennix/World/Map/TileListener.h"
#include "Ferun/GUI/Label.h"

namespace brennix::world {
class Tile;
}

namespace brennix::gui::world {

class WorldHUD;

// The tooltip of the map: describes the tile under the cursor, and the selection controller
// shows it beside the cursor while the cursor rests on the map. Off the map the controller
// says the place is out of reach instead. While the battle forecast shows for the tile it
// stays away, so that it covers neither the forecast nor the unit it is about; so it does over
// the tile an order was just given on while the pointer rests there, and while a report or the
// statistics are open over the map, whose titles it would cover.
class TileHint : public ferun::gui::Label,
                 public SelectionControllerListener,
                 public brennix::world::TileListener {
public:
    explicit TileHint(WorldHUD& worldHUD);
    ~TileHint() override;

    using ferun::gui::Label::onMessage;
    // From the world HUD's battle forecast, report panel and statistics panel, which it listens
    // to once the HUD is built.
    void onMessage(const ferun::gui::ComponentShownMessage& message) override;
    void onMessage(const ferun::gui::ComponentHiddenMessage& message) override;
    using SelectionControllerListener::onMessage;
    void onMessage(const TileHoveredMessage& message) override;
    // Choosing a target begins or ends: the hovered tile's hint says why the action refuses it.
    void onMessage(const ActionSelectedMessage& message) override;
    void onMessage(const SelectTargetCanceledMessage& message) override;
    using brennix::world::TileListener::onMessage;
    void onMessage(const brennix::world::TileUpdatedMessage& message) override;

    // The controller's hint for its hovered tile: this label with the tile's text (led, while a
    // target is chosen or a path previewed, by why the order would be refused there), none for a
    // tile without text or while it stays away, a red "inaccessible" text off the map.
    void refreshHint();

private:
    bool isForecastShown() const;
    // A report or the statistics are open over the map.
    bool isReadingShown() const;

    WorldHUD& worldHUD;
};

} // namespace brennix::gui::world
