#pragma once

#include "Brennix/World/CityListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player holds "count" cities (3 by default, above 0): those it has at the start, then one
// more for each it founds and one less for each it loses (never below 0).
class ControlCity : public Objective, public CityListener {
public:
    struct Data {
        std::uint32_t count = 3;
    };

    explicit ControlCity(Stage& stage);

    void deserializeNode(const Node& node) override;
    void deserialize(ferun::core::Packet& packet) override;
    using Objective::deserialize;
    void serialize(ferun::core::Packet& packet) const override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    void start() override;

    void onMessage(const CityFoundedMessage& message) override;
    void onMessage(const CityRemovedMessage& message) override;
    using CityListener::onMessage;

    std::uint32_t getProgress() const { return progress; }

private:
    std::uint32_t progress = 0;
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
