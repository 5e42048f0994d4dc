#pragma once

#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/Quest/Objective/CountingObjective.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player holds "count" cities (3 by default, above 0): those it has at the start, then one
// more for each it founds and one less for each it loses (never below 0).
class ControlCity : public CountingObjective, public CityListener {
public:
    struct Data {
        std::uint32_t count = 3;
    };

    explicit ControlCity(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    void start() override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const CityFoundedMessage& message) override;
    void onMessage(const CityRemovedMessage& message) override;
    using CityListener::onMessage;

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
