#include "Brennix/Scene/Player/State/StateMachine.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Player/Player.h"
#include "Brennix/Scene/Player/State/Cast.h"
#include "Brennix/Scene/Player/State/CompletionDelay.h"
#include "Brennix/Scene/Player/State/Deploy.h"
#include "Brennix/Scene/Player/State/LumveyArtillery.h"
#include "Brennix/Scene/Player/State/OrbitalBombardment.h"
#include "Brennix/Scene/Player/State/OrbitalScan.h"
#include "Brennix/Scene/Player/State/PowerSurge.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Action/Player/DeployCity.h"
#include "Brennix/World/Action/Player/DeployUnit.h"
#include "Brennix/World/Action/Player/GenericPlayerAbility.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/Logger.h"

#include <exception>
#include <string>
#include <utility>

namespace brennix::scene::player::state {

StateMachine::StateMachine(Player& player) : player(player) {}

StateMachine::~StateMachine() = default;

void StateMachine::push(std::unique_ptr<State> state)
{
    addState(std::move(state));
}

void StateMachine::reset()
{
    queue.clear();
    if (currentState) {
        std::unique_ptr<ferun::core::State> ended = std::move(currentState);
        try {
            ended->end();
        } catch (const std::exception& error) {
            // Called from the world's order message: what the end could not place is left out.
            FERUN_LOG_WARNING("End of a player's visual dropped: " + std::string(error.what()));
        }
    }
    duration = 0.0;
    elapsed = 0.0;
}

void StateMachine::clear()
{
    queue.clear();
    currentState.reset();
    duration = 0.0;
    elapsed = 0.0;
}

void StateMachine::pushCompletionDelay()
{
    push(std::make_unique<CompletionDelay>(player, player.getPlayer().getCurrentOrder().getAction()));
}

void StateMachine::pushCast(const world::action::Action& action, const char* system, const char* emitter,
                            const char* secondSystem, const char* secondEmitter)
{
    ferun::scene::Scene& components = player.getScene().getComponentScene();
    const auto find = [&components](const char* name) {
        return name != nullptr ? effect::EffectBlueprints::find(components, name) : nullptr;
    };
    push(std::make_unique<Cast>(player, action, find(system), find(emitter), find(secondSystem), find(secondEmitter)));
}

#define BRENNIX_DEFINE_PLAYER_HANDLER(Class, system, emitter)                                                          \
    void StateMachine::animateAction(const world::action::Class& action) { pushCast(action, system, emitter); }
BRENNIX_PLAYER_CAST_HANDLERS(BRENNIX_DEFINE_PLAYER_HANDLER)
#undef BRENNIX_DEFINE_PLAYER_HANDLER

void StateMachine::animateAction(const world::action::InstallSupportSystem& action)
{
    // The second system comes from the first one's emitter.
    pushCast(action, "Effects/InstallSupportSystem0", "Effects/InstallSupportSystem0Emitter",
             "Effects/InstallSupportSystem1", "Effects/InstallSupportSystem0Emitter");
}

void StateMachine::animateAction(const world::action::ZevurovInspection& action)
{
    push(std::make_unique<PowerSurge>(player, action, "Effects/ZevurovInspection"));
}

void StateMachine::animateAction(const world::action::PowerSurge& action)
{
    push(std::make_unique<PowerSurge>(player, action, "Effects/PowerSurge"));
}

void StateMachine::animateAction(const world::action::DeployOstrigMacroCannon& action)
{
    push(std::make_unique<Deploy>(player, action));
}

void StateMachine::animateAction(const world::action::DeployCity& action)
{
    push(std::make_unique<Deploy>(player, action));
}

void StateMachine::animateAction(const world::action::DeployFortress& action)
{
    push(std::make_unique<Deploy>(player, action));
}

void StateMachine::animateAction(const world::action::OrbitalBombardment& action)
{
    push(std::make_unique<OrbitalBombardment>(player, action));
}

void StateMachine::animateAction(const world::action::OrbitalScan& action)
{
    push(std::make_unique<OrbitalScan>(player, action));
}

void StateMachine::animateAction(const world::action::LumveyArtillery& action)
{
    push(std::make_unique<LumveyArtillery>(player, action));
}

} // namespace brennix::scene::player::state
