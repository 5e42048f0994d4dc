#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Unit/UnitListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world {
class Item;
}

namespace brennix::world::quest::objective {

// The player owns "count" artefacts (3 by default): artefact items it holds or keeps unclaimed
// and artefact units of its own, counted at the start and followed through purchases, sales and
// changes of hands.
class RecoverVantecrine : public Objective, public PlayerListener, public UnitListener {
public:
    struct Data {
        std::uint32_t count = 3;
    };

    explicit RecoverVantecrine(Stage& stage);

    // "count" only (above 0); every other key is ignored, the common ones included.
    void deserializeNode(const Node& node) override;
    // Pass 1: the count so far.
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    void start() override;

    void onMessage(const PlayerItemAddedMessage& message) override;
    void onMessage(const PlayerItemRemovedMessage& message) override;
    using PlayerListener::onMessage;
    void onMessage(const UnitPlayerUpdatedMessage& message) override;
    using UnitListener::onMessage;

    std::uint32_t getProgress() const { return progress; }

    static bool isArtefact(const Item& item);
    static bool isArtefact(const Unit& unit);

private:
    void onProgress();

    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
