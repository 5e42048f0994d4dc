#pragma once

#include "Brennix/World/Notification/Notification.h"

#include <string>
#include <vector>

namespace brennix::world {

class FeatureType;
class Tile;

// An actor explored a feature: for the actor's owner, with what the exploring brought.
class FeatureExploredNotification : public Notification {
public:
    // The rewards' texts are joined with ", ".
    FeatureExploredNotification(Player& player, Tile& tile, const FeatureType& featureType,
                                const std::vector<std::string>& rewardTexts);
    explicit FeatureExploredNotification(World& world);

    std::string getName() const override;
    std::string getIcon() const override;
    std::string getSummary() const override;
    bool isRecent() const override { return Notification::isRecent() && isControlled(findPlayer()); }

    // Each asserts its member ("featureType", "tile").
    const FeatureType& getFeatureType() const;
    Tile& getTile() const;
    const std::string& getRewardsText() const { return rewardsText; }

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;

private:
    const FeatureType* featureType = nullptr;
    std::string rewardsText;
    Tile* tile = nullptr;
};

} // namespace brennix::world
