#include "Brennix/World/Quest/Quest.h"

#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Notification/QuestAddedNotification.h"
#include "Brennix/World/Notification/QuestCompletedNotification.h"
#include "Brennix/World/Notification/QuestUpdatedNotification.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Random.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world::quest {

namespace {

const std::string breakMarkup = "<br/>";

template <typename N>
void enqueue(Player& player, Quest& quest)
{
    player.getWorld().getNotificationManager().enqueue(std::make_unique<GenericNotification<N>>(player, quest));
}

} // namespace

Quest::Data::Data(World& world) : world(world) {}

Quest::Data::~Data() = default;

Quest::Quest(World& world) : Entity(world), data(std::make_shared<Data>(world)) {}

Quest::Quest(const Quest& other)
    : Entity(other.getWorld()), ferun::core::Serializable(other), completedStages(other.completedStages),
      data(other.data), player(other.player), quests(other.quests)
{
    stages.reserve(other.stages.size());
    for (const auto& stage : other.stages) {
        stages.push_back(std::make_unique<Stage>(*stage));
        stages.back()->setQuest(*this);
    }
}

Quest::~Quest() = default;

void Quest::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "conditions") {
        auto conditions = std::make_unique<Conditions>(data->world);
        conditions->deserialize(node);
        data->conditions = std::move(conditions);
    } else if (key == "endingReportSound") {
        data->endingReportSound = value.data();
    } else if (key == "firstTurn") {
        data->firstTurn = readValue<std::int32_t>(value);
    } else if (key == "icon") {
        data->icon = value.data();
    } else if (key == "lastTurn") {
        data->lastTurn = readValue<std::int32_t>(value);
    } else if (key == "name") {
        data->name = value.data();
    } else if (key == "repeatable") {
        data->repeatable = readValue<bool>(value);
    } else if (key == "stages") {
        for (const Node& child : value) {
            if (child.first != "stage") {
                continue;
            }
            auto stage = std::make_unique<Stage>(*this, static_cast<std::uint32_t>(stages.size()));
            stage->deserialize(child);
            stages.push_back(std::move(stage));
        }
    }
}

void Quest::validate() const
{
    // Both at load: the schedule and the start would otherwise fail in the middle of a game.
    // Compared as unsigned: the default -1 is the largest turn, so a quest without turns never
    // comes due.
    if (static_cast<std::uint32_t>(data->lastTurn) < static_cast<std::uint32_t>(data->firstTurn)) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->lastTurn >= data->firstTurn"));
    }
    FERUN_ASSERT(!stages.empty());
}

void Quest::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = world.getSerializerPass();
    if (pass == 1) {
        std::uint32_t next = 0;
        packet.decode(next);
        if (packet.isValid() && next > stages.size()) {
            packet.invalidate("Corrupt quest: " + std::to_string(next) + " completed stages of " +
                              std::to_string(stages.size()) + ".");
        }
        if (packet.isValid()) {
            completedStages = next;
        }
    } else if (pass == 2) {
        Player* next = nullptr;
        packet.decodeEntity(next, world.getPlayerManager());
        if (packet.isValid()) {
            player = next;
            quests = next != nullptr ? &next->getQuests() : nullptr;
        }
    }
    for (const auto& stage : stages) {
        if (!packet.isValid()) {
            return;
        }
        stage->deserialize(packet);
    }
}

void Quest::serialize(ferun::core::Packet& packet) const
{
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(completedStages);
    } else if (pass == 2) {
        packet.encodeEntityID(player);
    }
    for (const auto& stage : stages) {
        stage->serialize(packet);
    }
}

void Quest::start()
{
    Player& owner = getPlayer();
    enqueue<QuestAddedNotification>(owner, *this);
    FERUN_ASSERT(!stages.empty());
    if (Stage* stage = getCurrentStage()) {
        stage->start();
    }
    QuestManager& manager = getWorld().getQuestManager();
    manager.getListeners().send(QuestAddedMessage(*this, getWorld()));
    if (getWorld().getPlayerManager().find(owner.getID()) == &owner) {
        owner.onUpdated();
    }
    manager.getListeners().send(QuestStartedMessage(*this, getWorld()));
}

void Quest::onStageComplete()
{
    FERUN_ASSERT(completedStages < stages.size());
    Stage& finished = *stages[completedStages];
    ++completedStages;
    Player& owner = getPlayer();
    if (completedStages < stages.size()) {
        enqueue<QuestUpdatedNotification>(owner, *this);
        try {
            stages[completedStages]->start();
        } catch (const std::exception& error) {
            // The next stage may need a place the map no longer has; that must not end the game
            // in the middle of a turn or a message: the quest is dropped.
            FERUN_LOG_WARNING("Quest \"" + data->name + "\" could not go on: " + error.what());
            if (quests != nullptr) {
                quests->drop(*this);
            }
        }
        setUpdated();
    } else {
        enqueue<QuestCompletedNotification>(owner, *this);
        if (quests != nullptr) {
            quests->onQuestCompleted(*this);
        }
        setUpdated();
    }
    for (const auto& reward : finished.getData().rewards) {
        reward->deliver(reward->rollAmount(0), owner);
    }
}

void Quest::processTurn()
{
    if (Stage* stage = getCurrentStage()) {
        stage->processTurn();
    }
}

double Quest::getScheduleScore() const
{
    // Compared as unsigned: the default -1 is the largest turn, so a quest without turns never
    // comes due.
    if (static_cast<std::uint32_t>(data->lastTurn) < static_cast<std::uint32_t>(data->firstTurn)) {
        FERUN_THROW(ferun::core::Exception::makeAssertionText("data->lastTurn >= data->firstTurn"));
    }
    const parameter::WorldParameters& parameters = getWorld().getWorldParameters();
    const double pace = parameters.getPaceModifier();
    const double turn = parameters.getTurn();
    const double first = std::round(static_cast<std::uint32_t>(data->firstTurn) * pace);
    const double last = std::round(static_cast<std::uint32_t>(data->lastTurn) * pace);
    const double width = 1.0 / (last - first + 1.0);
    const double remaining = std::max(0.0, 1.0 - (turn - first + 1.0) * width);
    if (remaining >= 1.0) {
        return 0.0;
    }
    const double chance = remaining + width > 0.0 ? remaining / (remaining + width) : 0.0;
    if (chance > ferun::core::Random::getReal(0.0, 1.0)) {
        return 0.0;
    }
    return 2.0 * (1.0 - remaining);
}

Player& Quest::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

void Quest::setQuests(Quests& next)
{
    quests = &next;
    player = &next.getPlayer();
}

Stage* Quest::getCurrentStage() const
{
    return completedStages < stages.size() ? stages[completedStages].get() : nullptr;
}

void Quest::onUpdated()
{
    World& world = getWorld();
    if (world.isLive()) {
        world.getQuestManager().getListeners().send(QuestUpdatedMessage(*this, world));
    }
    Entity::onUpdated();
}

std::string Quest::getName() const { return getWorld().getLanguage().get("Quests/" + data->name, true); }

std::string Quest::getBeginningDescription() const
{
    return getWorld().getLanguage().get("Quests/" + data->name + "BeginningDescription", true);
}

std::string Quest::getEndingDescription() const
{
    return getWorld().getLanguage().get("Quests/" + data->name + "EndingDescription", true);
}

std::string Quest::getIcon() const { return "Icons/" + (data->icon.empty() ? "Quests/" + data->name : data->icon); }

std::string Quest::getImage() const
{
    const Faction* faction = player != nullptr ? player->findFaction() : nullptr;
    return "Images/" + (faction != nullptr ? faction->getName() : std::string()) + "/Quest";
}

std::string Quest::getDescription() const
{
    std::string text = getBeginningDescription() + breakMarkup + breakMarkup;
    for (std::size_t index = 0; index < stages.size() && index <= completedStages; ++index) {
        text += stages[index]->getDescription() + breakMarkup;
    }
    if (isCompleted()) {
        text += getEndingDescription();
    }
    while (text.size() >= breakMarkup.size() && text.compare(text.size() - breakMarkup.size(), breakMarkup.size(), breakMarkup) == 0) {
        text.erase(text.size() - breakMarkup.size());
    }
    return text;
}

} // namespace brennix::world::quest
