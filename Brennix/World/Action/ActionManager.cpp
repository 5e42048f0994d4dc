#include "Brennix/World/Action/ActionManager.h"

namespace brennix::world::action {

ActionManager::~ActionManager() = default;

void ActionManager::announceRemoval(Action& action) { getListeners().send(ActionRemovedMessage(action, world)); }

} // namespace brennix::world::action
