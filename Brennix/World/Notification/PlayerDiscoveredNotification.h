#pragma once

#include "Brennix/World/Notification/Notification.h"

namespace brennix::world {

class Tile;

// The player met another faction for the first time, on that tile: an alert with a report of
// the discovered faction.
class PlayerDiscoveredNotification : public Notification {
public:
    PlayerDiscoveredNotification(Player& player, Player& discoveredPlayer, Tile& tile);
    explicit PlayerDiscoveredNotification(World& world);

    std::string getName() const override;
    std::string getIcon() const override;
    std::string getImage() const override;
    std::string getInfo() const override;
    ferun::core::Color getColor() const override;
    std::string getInfoTitle() const override;
    std::string getInfoIcon() const override { return getIcon(); }
    std::string getSound() const override;
    std::string getSummary() const override;
    bool isAlert() const override { return true; }
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    Player* findDiscoveredPlayer() const { return discoveredPlayer; }
    // Asserts "tile".
    Tile& getTile() const;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    // "Factions/" + own faction + "Discovered" + discovered faction: the report's text and sound.
    std::string getDiscoveredKey() const;

    Player* discoveredPlayer = nullptr;
    Tile* tile = nullptr;
};

} // namespace brennix::world
