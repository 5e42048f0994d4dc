#include "Brennix/GUI/World/LevelingActionButton.h"
#include "Brennix/GUI/World/SelectionPanel.h"
#include "Brennix/Network/CommunicatorListener.h"
#include "Brennix/Network/LevelUpActionMessage.h"
#include "Brennix/Network/Network.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/UTF32String.h"
#include "Ferun/GUI/Image.h"
#include "Ferun/GUI/Label.h"
#include "Ferun/Video/Texture.h"

#include "Brennix/GUI/Support/HUDPanels.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace bw = brennix::world;
using brennix::gui::world::ActionButton;
using brennix::gui::world::LevelingActionButton;
using brennix::gui::world::SelectionController;
using brennix::test::HUDPanels;

class LevelUpRequests : public brennix::network::CommunicatorListener {
public:
    using CommunicatorListener::onMessage;
    void onMessage(const brennix::network::LevelUpActionMessage& message) override
    {
        actions.push_back(message.getAction());
    }
    std::vector<const bw::action::Action*> actions;
};

// The unit's own copy of another type's action, as a unit takes its type's.
bw::action::Action& adopt(bw::Unit& unit, const bw::action::Action& prototype)
{
    std::unique_ptr<bw::action::Action> clone = prototype.clone();
    clone->setActor(&unit);
    bw::action::Action& adopted = *clone;
    unit.getActions().add(std::move(clone));
    return adopted;
}

// A unit of the controlled player with a rank to gain (the settler's survey), given the way into spending
// level-ups, which its own type lacks. Its experience and level-ups are the test's.
struct Veteran {
    Veteran()
    {
        for (bw::Unit* each : HUDPanels::player().getUnits()) {
            bw::action::Action* found = each->getActions().find("Survey");
            if (found != nullptr && found->getData().rankMax > 0 && found->getRank() < found->getData().rankMax) {
                unit = each;
                ranked = found;
                break;
            }
        }
        // Without a settler in the field the flyer learns to survey.
        bw::UnitTypeManager& types = HUDPanels::world().getUnitTypeManager();
        for (bw::Unit* each : HUDPanels::player().getUnits()) {
            if (unit == nullptr && each != HUDPanels::hero && each->findTile() != nullptr) {
                unit = each;
                ranked = &adopt(*unit, *types.get("Alpha/Settler").getActions().find("Survey"));
            }
        }
        if (unit == nullptr) {
            return;
        }
        levelUp = unit->getActions().find(LevelingActionButton::levelUpName);
        if (levelUp == nullptr) {
            const bw::UnitType& saint = types.get("VowsOfValsennet/SaintMiravelle");
            levelUp = &adopt(*unit, *saint.getActions().find(LevelingActionButton::levelUpName));
        }
        rank = ranked->getRank();
        experience = unit->getExperience();
    }
    ~Veteran()
    {
        if (unit == nullptr) {
            return;
        }
        HUDPanels::controller().setMode(SelectionController::SelectionMode::None);
        HUDPanels::world().setAuthoritative(true);
        unit->setAvailableLevelUps(static_cast<std::uint32_t>(std::max(0, ranked->getRank() - rank)));
        ranked->setRank(rank);
        unit->setAvailableLevelUps(0);
        unit->setExperience(experience, nullptr);
        HUDPanels::controller().selectUnit(*HUDPanels::hero);
    }
    Veteran(const Veteran&) = delete;
    Veteran& operator=(const Veteran&) = delete;

    // The unit at the level that raising the survey's rank asks for, or one below it.
    void setLevel(bool enough) const
    {
        const int level = ranked->getRequiredUnitLevel() - (enough ? 0 : 1);
        unit->setExperience(bw::Unit::getExperienceForLevel(static_cast<double>(level)), nullptr);
        unit->setAvailableLevelUps(2);
    }

    bw::Unit* unit = nullptr;
    bw::action::Action* ranked = nullptr;
    bw::action::Action* levelUp = nullptr;
    std::int32_t rank = 0;
    double experience = 0.0;
};

std::vector<LevelingActionButton*> levelingButtons()
{
    std::vector<LevelingActionButton*> found;
    for (const auto& button : HUDPanels::hud().getSelectionPanel()->getActionButtons()) {
        if (auto* leveling = dynamic_cast<LevelingActionButton*>(button.get()); leveling != nullptr) {
            found.push_back(leveling);
        }
    }
    return found;
}

LevelingActionButton* buttonOf(const bw::action::Action* action)
{
    for (LevelingActionButton* button : levelingButtons()) {
        if (button->getAction() == action) {
            return button;
        }
    }
    return nullptr;
}

std::string hintOf(const ferun::gui::Component& component)
{
    const auto* label = dynamic_cast<const ferun::gui::Label*>(component.getHintComponent());
    return label != nullptr ? label->getCaption().toUTF8() : std::string();
}

// The "r/m" a ranked action's name carries, counted from 1.
std::string rankText(std::int32_t rank, const bw::action::Action& action)
{
    return ferun::core::toString(rank + 1) + "/" + ferun::core::toString(action.getData().rankMax + 1);
}

} // namespace

// The way into spending level-ups turns the unit's buttons into leveling buttons: the way back and one per
// ranked action, which previews the next rank without spending anything and raises the rank when pressed,
// here at once and from a joined machine through the host.
TEST_F(HUDPanels, LevelingButtonsPreviewTheNextRankRaiseItAndTheBackButtonLeavesTheMode)
{
    Veteran veteran;
    ASSERT_NE(veteran.unit, nullptr) << "the player has a unit besides the hero";
    bw::action::Action& survey = *veteran.ranked;
    veteran.setLevel(true);
    controller().selectUnit(*veteran.unit);
    controller().selectAction(*veteran.levelUp);
    ASSERT_EQ(controller().getMode(), SelectionController::SelectionMode::LevelingUp);

    std::vector<LevelingActionButton*> buttons = levelingButtons();
    ASSERT_FALSE(buttons.empty());
    for (LevelingActionButton* button : buttons) {
        const bw::action::Action& action = *button->getAction();
        EXPECT_TRUE(action.getData().getName() == LevelingActionButton::levelUpName || action.getData().rankMax != -1)
            << action.getData().getName();
    }
    LevelingActionButton* back = buttonOf(veteran.levelUp);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getImage()->getTexture(), nullptr);
    EXPECT_EQ(back->getImage()->getTexture()->getName(), "Icons/Actions/Back");
    EXPECT_EQ(hintOf(*back), "<style name='Title'/>" + world().getLanguage().get("GUI/Back", true));

    LevelingActionButton* raise = buttonOf(&survey);
    ASSERT_NE(raise, nullptr);
    const std::int32_t rank = survey.getRank();
    EXPECT_NE(hintOf(*raise).find(rankText(rank + 1, survey)), std::string::npos) << hintOf(*raise);
    EXPECT_TRUE(raise->isEnabled());
    EXPECT_EQ(survey.getRank(), rank) << "the preview puts the rank back";
    EXPECT_EQ(veteran.unit->getAvailableLevelUps(), 2u) << "the preview spends nothing";

    // A joined machine asks the host and changes nothing itself.
    {
        LevelUpRequests requests;
        auto& listeners = application().getNetwork()->getClientListeners();
        listeners.add(requests);
        world().setAuthoritative(false);
        click(*raise);
        world().setAuthoritative(true);
        listeners.remove(requests);
        EXPECT_EQ(requests.actions, std::vector<const bw::action::Action*>{&survey});
        EXPECT_EQ(survey.getRank(), rank);
    }
    click(*raise);
    EXPECT_EQ(survey.getRank(), rank + 1);
    EXPECT_EQ(veteran.unit->getAvailableLevelUps(), 1u);

    // The panel refills from the unit's update, still leveling while a level-up is left.
    ASSERT_TRUE(frameUntil([&] {
        LevelingActionButton* next = buttonOf(&survey);
        return next != nullptr && hintOf(*next).find(rankText(rank + 2, survey)) != std::string::npos;
    }));
    EXPECT_EQ(controller().getMode(), SelectionController::SelectionMode::LevelingUp);
    back = buttonOf(veteran.levelUp);
    ASSERT_NE(back, nullptr);
    click(*back);
    EXPECT_EQ(controller().getMode(), SelectionController::SelectionMode::None);
    EXPECT_TRUE(levelingButtons().empty()) << "the unit's own buttons are back";
    EXPECT_NE(ActionButton::find(hud().getSelectionPanel()->getActionButtons(), "Survey"), nullptr);
}

// A unit below the level the next rank asks for sees that level, counted from 1, as the hint's warning, and
// the button does nothing; a translation whose placeholder does not fit the level shows as written, with one
// warning however often it is drawn.
TEST_F(HUDPanels, ALevelingButtonBelowTheRequiredLevelNamesItAndAnUnfitTranslationShowsRaw)
{
    Veteran veteran;
    ASSERT_NE(veteran.unit, nullptr);
    bw::action::Action& survey = *veteran.ranked;
    veteran.setLevel(false);
    ferun::core::Language& language = world().getLanguage();
    const std::string format = language.get("GUI/RequiredLevel", true);
    controller().selectUnit(*veteran.unit);
    controller().selectAction(*veteran.levelUp);
    LevelingActionButton* raise = buttonOf(&survey);
    ASSERT_NE(raise, nullptr);
    const std::string required = ferun::core::toString(survey.getRequiredUnitLevel() + 1);
    EXPECT_NE(hintOf(*raise).find("Requires level " + required), std::string::npos) << hintOf(*raise);
    EXPECT_FALSE(raise->isEnabled());
    const std::int32_t rank = survey.getRank();
    LevelUpRequests requests;
    auto& listeners = application().getNetwork()->getClientListeners();
    listeners.add(requests);
    click(*raise);
    world().setAuthoritative(false);
    click(*raise);
    world().setAuthoritative(true);
    listeners.remove(requests);
    EXPECT_EQ(survey.getRank(), rank);
    EXPECT_TRUE(requests.actions.empty());

    // Without the placeholder, and with one more than the level fills.
    const char* const unfit[] = {"Requires a higher level", "Requires level %1% of %2%"};
    ferun::test::LogCapture log;
    for (const char* text : unfit) {
        language.set("GUI/RequiredLevel", text);
        raise->refresh();
        raise->refresh();
        EXPECT_NE(hintOf(*raise).find(text), std::string::npos) << hintOf(*raise);
    }
    const std::vector<std::string> lines = log.getLines();
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.find("GUI/RequiredLevel") != std::string::npos; }),
        1);
    language.set("GUI/RequiredLevel", format);
}
