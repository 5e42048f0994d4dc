#include "Brennix/World/Action/ActionModel.h"

#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"

#include <boost/property_tree/ptree.hpp>

#include <map>
#include <variant>

namespace brennix::world::action {

namespace {

using Field = std::variant<std::string ActionModel::*, std::uint32_t ActionModel::*, double ActionModel::*,
                           bool ActionModel::*>;

const std::map<std::string, Field, std::less<>>& getFields()
{
    static const std::map<std::string, Field, std::less<>> fields = {
        {"animation", &ActionModel::animation},
        {"animationCount", &ActionModel::animationCount},
        {"animationSpeed", &ActionModel::animationSpeed},
        {"beginFire", &ActionModel::beginFire},
        {"bone", &ActionModel::bone},
        {"chargeAnimation", &ActionModel::chargeAnimation},
        {"chargeBeginFire", &ActionModel::chargeBeginFire},
        {"chargeDefenseAnimation", &ActionModel::chargeDefenseAnimation},
        {"chargeDefenseBeginFire", &ActionModel::chargeDefenseBeginFire},
        {"chargeDefenseEndFire", &ActionModel::chargeDefenseEndFire},
        {"chargeEndFire", &ActionModel::chargeEndFire},
        {"endFire", &ActionModel::endFire},
        {"material", &ActionModel::material},
        {"meleeAnimation", &ActionModel::meleeAnimation},
        {"meleeAnimationSpeed", &ActionModel::meleeAnimationSpeed},
        {"meleeDefenseAnimation", &ActionModel::meleeDefenseAnimation},
        {"meleeDefenseBeginSwing", &ActionModel::meleeDefenseBeginSwing},
        {"meleeDefenseEndSwing", &ActionModel::meleeDefenseEndSwing},
        {"meleeBeginSwing", &ActionModel::meleeBeginSwing},
        {"meleeEndSwing", &ActionModel::meleeEndSwing},
        {"meleeSound", &ActionModel::meleeSound},
        {"meleeSoundCount", &ActionModel::meleeSoundCount},
        {"mesh", &ActionModel::mesh},
        {"sound", &ActionModel::sound},
        {"soundCount", &ActionModel::soundCount},
        {"soundDelay", &ActionModel::soundDelay},
        {"soundFadeInDuration", &ActionModel::soundFadeInDuration},
        {"soundFadeOutDuration", &ActionModel::soundFadeOutDuration},
        {"soundFirstActingMemberOnly", &ActionModel::soundFirstActingMemberOnly},
        {"suppressDieAnimation", &ActionModel::suppressDieAnimation},
        {"voiceSound", &ActionModel::voiceSound},
        {"voiceSoundCount", &ActionModel::voiceSoundCount},
        {"voiceSoundDelay", &ActionModel::voiceSoundDelay},
        {"voiceSoundFirstActingMemberOnly", &ActionModel::voiceSoundFirstActingMemberOnly},
    };
    return fields;
}

} // namespace

ActionModel::~ActionModel() = default;

void ActionModel::deserializeNode(const Node& node)
{
    const auto field = getFields().find(node.first);
    if (field == getFields().end()) {
        FERUN_THROW("Invalid node \"" + node.first + "\".");
    }
    std::visit(
        [&](auto member) {
            using Value = std::remove_reference_t<decltype(this->*member)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                this->*member = node.second.data();
            } else if constexpr (std::is_same_v<Value, std::uint32_t>) {
                // A count of 0 is kept: the scene then plays no such sound (and shows no clip).
                this->*member = readCount<std::uint32_t>(node.first, node.second);
            } else {
                this->*member = readValue<Value>(node.second);
            }
        },
        field->second);
}

} // namespace brennix::world::action
