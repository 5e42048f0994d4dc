#include "Brennix/GUI/World/FloatingOverlay.h"

#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Effect/EffectManager.h"
#include "Ferun/GUI/Effect/EffectModel.h"
#include "Ferun/GUI/GUI.h"
#include "Ferun/GUI/Label.h"

#include <cstdio>

namespace brennix::gui::world {

Overlay::FloatingOverlay::FloatingOverlay(Overlay& overlay, std::uint32_t id) : OverlayEntity(overlay, id)
{
    setBlueprint(&gui.getBlueprintManager().get("World/FloatingOverlay", true));
}

Overlay::FloatingOverlay::~FloatingOverlay()
{
    if (label) {
        label->removeFromParent();
    }
}

void Overlay::FloatingOverlay::onBlueprintBuilt()
{
    OverlayEntity::onBlueprintBuilt();
    setInteractive(false);
}

bool Overlay::FloatingOverlay::push(const std::string& text, const std::string& effect)
{
    if (!isVisible() || getParent() == nullptr) {
        return false;
    }
    queue.emplace_back(text, effect);
    return true;
}

void Overlay::FloatingOverlay::update(double seconds)
{
    OverlayEntity::update(seconds);
    if (!isVisible() || getParent() == nullptr) {
        return;
    }
    if (label) {
        const ferun::gui::effect::EffectModel* model = label->getEffectModel();
        if (model != nullptr && model->getProgress() <= 0.5) {
            return;
        }
        label->removeFromParent();
        gui.addToDeletionQueue(std::move(label));
    }
    if (queue.empty()) {
        return;
    }
    const auto [text, effect] = queue.front();
    queue.pop_front();
    if (text.empty()) {
        return;
    }
    label = std::make_unique<ferun::gui::Label>(gui);
    label->alignment = ferun::core::Alignment::MiddleCenter;
    label->setCaption(ferun::core::UTF32String(text));
    label->setHideEffect(gui.getEffectManager().find(effect));
    label->setRestrictRearrangeToSelf(true);
    addChild(*label);
    label->resizeForWrapContent();
    label->alignInParent(ferun::core::Alignment::MiddleCenter);
    // The text is seen only while its hide effect plays.
    label->setVisible(false, true, true);
}

std::string Overlay::FloatingOverlay::formatChange(double value, bool colored)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.1f", value);
    std::string text = buffer;
    if (text.front() != '-') {
        text.insert(text.begin(), '+');
    }
    if (!colored) {
        return text;
    }
    const bool negative = text.front() == '-';
    return std::string(negative ? "<style color='GUI/Red'/>" : "<style color='GUI/Green'/>") + text +
           "<style color='Default'/>";
}

} // namespace brennix::gui::world

namespace brennix::gui::world {

std::string Overlay::FloatingOverlay::formatGain(const std::string& resource, double amount)
{
    const std::string value = formatChange(amount, false);
    return "<style name='ShadowedHeading'/><icon height='20' texture='Icons/Attributes/" + resource + "'/> " +
           (value.front() == '-' ? "<style color='GUI/Red'/>" + value + "<style color='Default'/>" : value);
}

} // namespace brennix::gui::world
