#include "Brennix/World/Quest/Stage.h"

#include "Brennix/World/Quest/Objective/Objective.h"
#include "Brennix/World/Quest/Objective/ObjectiveFactory.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::quest {

Stage::Data::Data() = default;

Stage::Data::~Data() = default;

Stage::Stage(Quest& quest, std::uint32_t number) : data(std::make_shared<Data>()), quest(&quest)
{
    data->number = number;
    data->name = quest.getData().name + "Stage" + ferun::core::toString(number);
}

Stage::Stage(const Stage& other)
    : ferun::core::Serializable(other), spareValue(other.spareValue), data(other.data), quest(other.quest)
{
    objectives.reserve(other.objectives.size());
    for (const auto& objective : other.objectives) {
        objectives.push_back(objective->clone());
        objectives.back()->setStage(*this);
    }
}

Stage::~Stage() = default;

void Stage::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "objectives") {
        for (const Node& child : node.second) {
            if (child.first != "<xmlattr>") {
                objectives.push_back(objective::ObjectiveFactory::create(*this, child));
            }
        }
    } else if (key == "rewards" || key == "startRewards") {
        auto& list = key == "rewards" ? data->rewards : data->startRewards;
        for (const Node& child : node.second) {
            if (child.first != "<xmlattr>") {
                list.push_back(RewardFactory::create(quest->getWorld(), child));
            }
        }
    } else if (key == "reportSound") {
        data->reportSound = node.second.data();
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void Stage::deserialize(ferun::core::Packet& packet)
{
    if (quest->getWorld().getSerializerPass() == 1) {
        packet.decode(spareValue);
    }
    for (const auto& objective : objectives) {
        if (!packet.isValid()) {
            return;
        }
        objective->deserialize(packet);
    }
}

void Stage::serialize(ferun::core::Packet& packet) const
{
    if (quest->getWorld().getSerializerPass() == 1) {
        packet.encode(spareValue);
    }
    for (const auto& objective : objectives) {
        objective->serialize(packet);
    }
}

void Stage::start()
{
    for (const auto& reward : data->startRewards) {
        reward->deliver(reward->rollAmount(0), quest->getPlayer());
    }
    // An objective that completes the stage as it starts moves the quest on: the objectives
    // after it were completed with the stage and must not start listening.
    for (std::size_t index = 0; index < objectives.size(); ++index) {
        if (quest->getCurrentStage() != this) {
            break;
        }
        objectives[index]->start();
    }
    setUpdated();
}

void Stage::onObjectiveComplete()
{
    for (const auto& objective : objectives) {
        if (objective->isRequiringCompletion() && !objective->isCompleted()) {
            return;
        }
    }
    for (const auto& objective : objectives) {
        if (!objective->isRequiringCompletion()) {
            objective->complete();
        }
    }
    quest->onStageComplete();
}

void Stage::processTurn()
{
    for (std::size_t index = 0; index < objectives.size(); ++index) {
        // The stage may complete during the walk: the quest's current stage then moves on, and
        // the rest of this stage's objectives have no turn left to take.
        if (quest->getCurrentStage() != this) {
            return;
        }
        if (!objectives[index]->isCompleted()) {
            objectives[index]->processTurn();
        }
    }
}

void Stage::completeNextObjective()
{
    for (const auto& objective : objectives) {
        if (!objective->isCompleted()) {
            objective->complete();
            return;
        }
    }
}

void Stage::setUpdated() { quest->setUpdated(); }

std::string Stage::getDescriptionText() const
{
    return quest->getWorld().getLanguage().get("Quests/" + data->name + "Description", true);
}

std::string Stage::getObjectivesText() const
{
    std::string text;
    for (const auto& objective : objectives) {
        if (objective->getData().visible) {
            text += "<icon texture='GUI/Bullet'/>" + objective->getDescription() + "<br/>";
        }
    }
    return text;
}

std::string Stage::getRewardsText() const
{
    std::string text;
    for (const auto& reward : data->rewards) {
        text += "<icon texture='GUI/Bullet'/>";
        const double rounded = std::round(reward->getAmount());
        if (rounded != 1.0) {
            text += ferun::core::toString(static_cast<long long>(rounded)) + " ";
        }
        text += reward->getDescription() + "<br/>";
    }
    return text;
}

std::string Stage::getDescription() const
{
    const ferun::core::Language& language = quest->getWorld().getLanguage();
    std::string text = getDescriptionText() + "<br/>" + "<br/><style name='Heading'/>" +
                       language.get("GUI/Objectives", true) + "<style name='Default'/><br/>" + getObjectivesText();
    const std::string rewards = getRewardsText();
    if (!rewards.empty()) {
        text += "<br/><style name='Heading'/>" + language.get("GUI/Rewards", true) + "<style name='Default'/><br/>" +
                rewards;
    }
    return text;
}

} // namespace brennix::world::quest
