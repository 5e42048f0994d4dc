#include "Brennix/GUI/Tip/ResearchScreen.h"

#include "Brennix/GUI/World/ResearchHUD.h"
#include "Brennix/GUI/World/TechnologyListItem.h"
#include "Brennix/GUI/World/WorldScreen.h"

namespace brennix::gui::tip {

namespace {

// The factions' hero technologies, the first one the screen lists being the one shown.
constexpr const char* heroUpgrades[] = {"Brannockhelder/Heroes", "EclipseHalvorenites/Heroes", "Oravi/Heroes",
                                        "Ossurns/Heroes",        "Zubs/Heroes",                "Halvorenites/Heroes",
                                        "Qir/Heroes",            "Morvrins/Heroes"};

} // namespace

ferun::gui::Component* ResearchScreen::getTargetComponent(const world::SelectionController&) const
{
    world::ResearchHUD* research = getWorldScreen().getResearchHUD();
    if (research == nullptr) {
        return nullptr;
    }
    for (const char* upgrade : heroUpgrades) {
        if (world::TechnologyListItem* item = research->findTechnologyListItem(upgrade)) {
            return item;
        }
    }
    return nullptr;
}

bool ResearchScreen::isApplicable() const
{
    return isScreenMemberVisible("researchHUD");
}

} // namespace brennix::gui::tip
