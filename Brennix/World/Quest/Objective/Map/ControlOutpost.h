#pragma once

#include "Brennix/World/Quest/Objective/CountingObjective.h"
#include "Brennix/World/Map/TileListener.h"

#include <cstdint>
#include <memory>

namespace brennix::world::quest::objective {

// The player holds "count" outposts (3 by default, above 0): those it owns at the start, then
// one more for each it captures and one less for each captured from it (never below 0).
class ControlOutpost : public CountingObjective, public TileListener {
public:
    struct Data {
        std::uint32_t count = 3;
    };

    explicit ControlOutpost(Stage& stage);

    void deserializeNode(const Node& node) override;
    void addToListeners() override;
    void removeFromListeners() override;
    std::string getDescription() const override;
    void start() override;
    std::uint32_t getTarget() const override { return data->count; }

    void onMessage(const TileCapturedMessage& message) override;
    using TileListener::onMessage;

    std::uint32_t getControlledCount() const { return getProgress(); }

private:
    std::shared_ptr<Data> data;
};

} // namespace brennix::world::quest::objective
