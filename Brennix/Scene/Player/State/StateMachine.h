#pragma once

#include "Brennix/World/Action/ActionListener.h"
#include "Ferun/Core/StateMachine.h"

#include <memory>

namespace brennix::world::action {
class Action;
}

namespace brennix::scene::player {
class Player;
}

namespace brennix::scene::player::state {

class State;

// The player abilities shown by a cast on the units of the tiles they affect, as
// HANDLER(Class, particle-system blueprint, emitter blueprint).
#define BRENNIX_PLAYER_CAST_HANDLERS(HANDLER)                                                                          \
    HANDLER(ActivateLumveyGate, "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter")                       \
    HANDLER(ConvertWildlife, "Effects/ConvertWildlife", "Effects/ConvertWildlifeEmitter")                              \
    HANDLER(ForTheKethravelon, "Effects/ForTheKethravelon", "Effects/ConvertWildlifeEmitter")                          \
    HANDLER(IconOfDespair, "Effects/IconOfDespair", "Effects/IconEmitter")                                             \
    HANDLER(IconOfExcess, "Effects/IconOfExcess", "Effects/IconEmitter")                                               \
    HANDLER(IconOfFlame, "Effects/IconOfFlame", "Effects/IconEmitter")                                                 \
    HANDLER(IconOfVengeance, "Effects/IconOfVengeance", "Effects/IconEmitter")                                         \
    HANDLER(IconOfWrath, "Effects/IconOfWrath", "Effects/IconEmitter")                                                 \
    HANDLER(LitanyOfTheDizivuzuvaviv, "Effects/LitanyOfTheDizivuzuvaviv", "Effects/LitanyOfTheDizivuzuvavivEmitter")   \
    HANDLER(MarkOfOskrel, "Effects/MarkOfOskrel", "Effects/MarkEmitter")                                               \
    HANDLER(MarkOfGlaust, "Effects/MarkOfGlaust", "Effects/MarkEmitter")                                               \
    HANDLER(MarkOfYsmereth, "Effects/MarkOfYsmereth", "Effects/MarkEmitter")                                           \
    HANDLER(MarkOfQuoravex, "Effects/MarkOfQuoravex", "Effects/MarkEmitter")                                           \
    HANDLER(PurchasePopulation, "Effects/PurchasePopulation", "Effects/PurchasePopulationEmitter")                     \
    HANDLER(SubvertCity, "Effects/SubvertCity", "Effects/ConvertWildlifeEmitter")                                      \
    HANDLER(LumveyRedoubt, "Effects/TranscendentBliss", "Effects/TranscendentBlissEmitter")

// The visual state machine of one scene player: the action of an order the player begins visits
// it, its handler queues the order's state, and the update runs the states one after another at
// the player's scaled time. An action without a handler queues nothing.
class StateMachine : public ferun::core::StateMachine, public world::action::ActionListener {
public:
    explicit StateMachine(Player& player);
    ~StateMachine() override;

    // Appends the state.
    void push(std::unique_ptr<State> state);
    // Drops the queue, ends the running state (its end runs) and zeroes the clock: a new order's
    // visuals replace the last one's.
    void reset();
    // Drops the queue and the running state without ending it: visuals that failed, or whose
    // world is gone.
    void clear();
    // The one-second pause after the order's states, for the action of the player's current order;
    // asserts "action".
    void pushCompletionDelay();

    Player& getPlayer() const { return player; }
    const std::deque<std::unique_ptr<ferun::core::State>>& getQueue() const { return queue; }

#define BRENNIX_DECLARE_PLAYER_HANDLER(Class, ...) void animateAction(const world::action::Class& action) override;
    BRENNIX_PLAYER_CAST_HANDLERS(BRENNIX_DECLARE_PLAYER_HANDLER)
#undef BRENNIX_DECLARE_PLAYER_HANDLER
    void animateAction(const world::action::InstallSupportSystem& action) override;
    void animateAction(const world::action::ZevurovInspection& action) override;
    void animateAction(const world::action::PowerSurge& action) override;
    void animateAction(const world::action::DeployOstrigMacroCannon& action) override;
    void animateAction(const world::action::DeployCity& action) override;
    void animateAction(const world::action::DeployFortress& action) override;
    void animateAction(const world::action::OrbitalBombardment& action) override;
    void animateAction(const world::action::OrbitalScan& action) override;
    void animateAction(const world::action::LumveyArtillery& action) override;

private:
    // A cast with the named blueprints, looked up now; a name the data lacks is warned about once
    // and its system left out.
    void pushCast(const world::action::Action& action, const char* system, const char* emitter,
                  const char* secondSystem = nullptr, const char* secondEmitter = nullptr);

    Player& player;
};

} // namespace brennix::scene::player::state
