#pragma once

#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/Quest/Objective/Objective.h"

namespace brennix::world::quest::objective {

// The player activates any of its tactics once. The kinds built on it replace the handler with
// their own test of the tactic.
class ActivateTactic : public Objective, public PlayerListener {
public:
    explicit ActivateTactic(Stage& stage);

    void addToListeners() override;
    void removeFromListeners() override;

    void onMessage(const PlayerTacticActivatedMessage& message) override;
    using PlayerListener::onMessage;

protected:
    // The message is about the objective's player.
    bool isOwn(const PlayerTacticActivatedMessage& message) const;
};

} // namespace brennix::world::quest::objective
