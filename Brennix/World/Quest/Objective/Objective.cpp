#include "Brennix/World/Quest/Objective/Objective.h"

#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Quest/Quest.h"
#include "Brennix/World/Quest/Stage.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Brennix/World/Type/Hint/LanguageText.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/format.hpp>
#include <boost/property_tree/ptree.hpp>

#include <cctype>
#include <locale>
#include <sstream>

namespace brennix::world::quest::objective {

Objective::Data::Data() = default;

Objective::Data::~Data() = default;

Objective::Objective(Stage& stage) : data(std::make_shared<Data>()), stage(&stage) {}

Objective::~Objective() = default;

void Objective::deserialize(const Node& node)
{
    std::string name = node.first;
    if (!name.empty()) {
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    data->name = name;
    data->descriptionName = name + "Description";
    try {
        ferun::core::Serializable::deserialize(node);
    } catch (const std::exception& error) {
        FERUN_THROW("Failed to deserialize objective \"" + node.first + "\": " + error.what());
    }
}

void Objective::deserialize(ferun::core::Packet& packet)
{
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(completed);
    }
}

void Objective::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "beginUnitModifiers" || key == "endUnitModifiers") {
        auto modifiers = std::make_unique<Modifiers>();
        modifiers->load(getWorld(), node);
        (key == "beginUnitModifiers" ? data->beginUnitModifiers : data->endUnitModifiers) = std::move(modifiers);
    } else if (key == "descriptionName") {
        data->descriptionName = node.second.data();
    } else if (key == "requiringCompletion") {
        data->requiringCompletion = readValue<bool>(node.second);
    } else if (key == "visible") {
        data->visible = readValue<bool>(node.second);
    } else {
        ferun::core::Serializable::deserializeNode(node);
    }
}

void Objective::serialize(ferun::core::Packet& packet) const
{
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(completed);
    }
}

void Objective::start()
{
    addToListeners();
    if (data->beginUnitModifiers) {
        applyUnitModifiers(*data->beginUnitModifiers);
    }
}

void Objective::complete()
{
    if (data->endUnitModifiers) {
        applyUnitModifiers(*data->endUnitModifiers);
    }
    completed = true;
    setUpdated();
    removeFromListeners();
    if (isRequiringCompletion()) {
        stage->onObjectiveComplete();
    }
}

std::string Objective::getDescription() const
{
    return formatDescription(data->descriptionName, {completed ? "1" : "0"});
}

bool Objective::isRequiringCompletion() const { return data->requiringCompletion; }

void Objective::setUpdated() { stage->setUpdated(); }

Player& Objective::getPlayer() const { return stage->getQuest().getPlayer(); }

World& Objective::getWorld() const { return stage->getQuest().getWorld(); }

bool Objective::isEnemyUnitNear(const Tile& tile, const Unit* ignored) const
{
    const Player& player = getPlayer();
    for (const Tile* near : tile.getNeighborsInRangeCached(2)) {
        const Unit* unit = near != nullptr ? near->getUnit() : nullptr;
        if (unit != nullptr && unit != ignored && !unit->isDead() && unit->findPlayer() != nullptr &&
            player.isEnemy(*unit->findPlayer())) {
            return true;
        }
    }
    return false;
}

std::string Objective::formatDescription(const std::string& key, const std::vector<std::string>& arguments) const
{
    const std::string text = getWorld().getLanguage().get("Objectives/" + key, true);
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
        for (const std::string& argument : arguments) {
            format % argument;
        }
        return format.str();
    } catch (const boost::io::format_error& error) {
        warnUnfitText("Objectives/" + key, "Format text \"Objectives/" + key + "\" is invalid: " + error.what());
        return text;
    }
}

std::string Objective::toText(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

void Objective::applyUnitModifiers(const Modifiers& modifiers) const
{
    Player& player = getPlayer();
    for (Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit == nullptr || unit->isDead()) {
            continue;
        }
        ModifierParameters parameters(*unit);
        parameters.sourcePlayer = &player;
        parameters.sourceUnit = nullptr;
        modifiers.modify(*unit, parameters);
    }
}

} // namespace brennix::world::quest::objective
