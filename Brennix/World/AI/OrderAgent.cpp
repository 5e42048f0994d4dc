#include "Brennix/World/AI/OrderAgent.h"

namespace brennix::world::ai {

void OrderAgent::addOrder(action::Action* action, const void* target) {
    candidates.push_back(Candidate{0.0, action, target});
}

void OrderAgent::process(unsigned thread) { static_cast<void>(thread); }

void OrderAgent::reset() { candidates.clear(); }

} // namespace brennix::world::ai
