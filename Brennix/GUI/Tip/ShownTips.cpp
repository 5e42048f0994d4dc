#include "Brennix/GUI/Tip/ShownTips.h"

#include "Ferun/Core/Configuration.h"

#include <string>

namespace brennix::gui::tip {

namespace {

const std::string shownTipsKey = "General/ShownTips";

} // namespace

void setTipShown(ferun::core::Configuration& configuration, int id)
{
    // addToList compares whole entries and leaves a list that already holds the number alone.
    configuration.addToList(shownTipsKey, std::to_string(id));
}

bool isTipShown(ferun::core::Configuration& configuration, int id)
{
    return configuration.findInList(shownTipsKey, std::to_string(id)) != nullptr;
}

void resetShownTips(ferun::core::Configuration& configuration) { configuration.remove(shownTipsKey); }

} // namespace brennix::gui::tip
