#pragma once

#include "Brennix/GUI/World/OverlayEntity.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace ferun::gui {
class Label;
}

namespace brennix::gui::world {

// Short texts that rise over a tile or a unit, one at a time: each plays its GUI effect as a
// label, and the next starts once the current one's effect has passed its half. Texts for an
// overlay that is not on screen are dropped, not kept for later.
class Overlay::FloatingOverlay : public Overlay::OverlayEntity {
public:
    FloatingOverlay(Overlay& overlay, std::uint32_t id);
    ~FloatingOverlay() override;

    void onBlueprintBuilt() override;
    // The base step, then the queue's: the current label ends past its effect's half, and the
    // next text starts.
    void update(double seconds) override;

    // Queues the text with the name of its effect; false (and nothing queued) while the
    // overlay is not shown and placed this frame.
    bool push(const std::string& text, const std::string& effect);

    // The value with one decimal and a leading "+" when not negative; with colours, wrapped in
    // "GUI/Red" when negative and "GUI/Green" otherwise, back to "Default" after.
    static std::string formatChange(double value, bool colored);
    // A resource gained: its icon and the amount, red when it is a loss.
    static std::string formatGain(const std::string& resource, double amount);

    const std::deque<std::pair<std::string, std::string>>& getQueue() const { return queue; }
    ferun::gui::Label* getLabel() const { return label.get(); }

private:
    std::deque<std::pair<std::string, std::string>> queue;
    std::unique_ptr<ferun::gui::Label> label;
};

} // namespace brennix::gui::world
