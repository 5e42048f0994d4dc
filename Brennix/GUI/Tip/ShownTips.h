#pragma once

namespace ferun::core {
class Configuration;
}

// Which tutorial tips the player has seen: "General/ShownTips" lists their numbers in decimal, in
// the order they were shown ("17,14,18"). Entries compare whole, so 17 never counts as 1 or 7.
// None of these functions writes the configuration file; the caller does.
namespace brennix::gui::tip {

void setTipShown(ferun::core::Configuration& configuration, int id);
bool isTipShown(ferun::core::Configuration& configuration, int id);
// Every tip counts as never shown again.
void resetShownTips(ferun::core::Configuration& configuration);

} // namespace brennix::gui::tip
